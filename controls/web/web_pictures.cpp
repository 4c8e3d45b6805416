/*
 * Passes both picture calls to the shared engine; without one they return false, so no picture
 * counts as granted.
 */
#include "web_pictures.h"

#include "IWebEngine.h"
#include "web_engine_loader.h"

bool GrantLocalPicture(const std::string &path)
{
    IWebEngine *engine = WebEngine();
    return engine != nullptr && engine->GrantLocalPicture(path);
}

bool IsLocalPictureGranted(const std::string &path)
{
    const IWebEngine *engine = WebEngine();
    return engine != nullptr && engine->IsLocalPictureGranted(path);
}
