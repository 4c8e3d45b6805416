/*
 * Reads the installed version in three checks, key, value and length, and hands it out only after
 * the last one has passed.
 */
#include "ClientVersion.h"

#include "Registry.h"

int GetClientVersion_fromRegistry(const CRegistry &registry, std::string *out)
{
    if (!registry.KeyExists(RegistryRoot::HKEY_CURRENT_USER, kInstallKeyPath))
        return -1;
    std::string version;
    if (!registry.GetString(RegistryRoot::HKEY_CURRENT_USER, kInstallKeyPath, kInstallVersionValue, version))
        return -2;
    if (version.size() != kClientVersionLength)
        return -3;
    // A caller that wants only the result code may pass null.
    if (out)
        *out = version;
    return 0;
}
