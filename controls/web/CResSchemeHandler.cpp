/*
 * Answers the web view's requests under the program's own scheme with files from disk. GetFile
 * tries an address first as a local picture, then as one of the program's pages, and returns null
 * when neither can be served.
 */
#include "CResSchemeHandler.h"

#include "local_picture_grants.h"
#include "skin_path.h"
#include "web_navigation.h"

#include <wx/filesys.h>
#include <wx/wfstream.h>

#include <memory>

namespace {

wxFSFile *ServeFile(const wxString &uri, const std::string &path, const std::string &name)
{
    auto stream = std::make_unique<wxFileInputStream>(wxString::FromUTF8(path));
    if (!stream->IsOk())
        return nullptr;
    // The file object takes over the stream and deletes it.
    return new wxFSFile(stream.release(), uri, wxString::FromUTF8(WebMimeType(name)), wxString(), wxDateTime::Now());
}

} // namespace

CResSchemeHandler::CResSchemeHandler(const CLocalPictureGrants &pictures)
    : wxWebViewHandler(kWebScheme), m_pictures(pictures)
{
}

wxFSFile *CResSchemeHandler::GetFile(const wxString &uri)
{
    const std::string url = uri.utf8_string();
    // A picture address without a grant ends here and is not tried as a page.
    if (const std::string picture = LocalPicturePath(url); !picture.empty())
        return m_pictures.IsGranted(picture) ? ServeFile(uri, picture, picture) : nullptr;
    const std::string relative = OwnPagePath(url);
    if (relative.empty())
        return nullptr;
    return ServeFile(uri, ResourcePath("html/" + relative), relative);
}
