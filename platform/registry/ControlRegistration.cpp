/*
 * Finds the control's folder in three steps, each with its own failure code: choose the key, read
 * its value, cut the path.
 */
#include "ControlRegistration.h"

#include "Registry.h"

int GetHvOpenApiDirPath_fromRegistery(const CRegistry &registry, std::string &folder)
{
    constexpr auto HKLM = RegistryRoot::HKEY_LOCAL_MACHINE;
    std::string_view key;
    // If the first key exists but has no value, the second is not tried.
    if (registry.KeyExists(HKLM, kControlClassKeyPath))
        key = kControlClassKeyPath;
    else if (registry.KeyExists(HKLM, kControlClassKeyPath32))
        key = kControlClassKeyPath32;
    else
        return CONTROL_DIR_NO_KEY;

    std::string modulePath;
    if (!registry.GetString(HKLM, key, "", modulePath))
        return CONTROL_DIR_NO_VALUE;

    const std::string marker = "/" + std::string(kControlModuleFileName);
    const size_t at = modulePath.find(marker);
    // At 0 the folder would be empty.
    if (at == std::string::npos || at == 0)
        return CONTROL_DIR_NOT_THE_CONTROL;
    folder = modulePath.substr(0, at);
    return CONTROL_DIR_OK;
}
