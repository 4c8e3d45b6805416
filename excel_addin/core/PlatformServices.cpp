/*
 * Connects the hand-off's interfaces to copy-data, the registry and process start; each method is
 * one call whose outcome is reduced to a bool or an optional.
 */
#include "PlatformServices.h"

#include "CopyDataSend.h"
#include "ProcessSpawn.h"
#include "Registry.h"
#include "VerdellTexts.h"
#include "app_titles.h"

bool CCopyDataMainProgramLink::MainWindowExists()
{
    return CopyDataWindowExists(kMainWindowTitle);
}

bool CCopyDataMainProgramLink::SendShowNormal()
{
    return CopyDataSend(kMainWindowTitle, UM_EXTERNAL_SHOW_NORMAL, {}, kCopyDataSendTimeoutMs);
}

bool CCopyDataMainProgramLink::SendPhoneNumbers(std::span<const std::uint8_t> record)
{
    return CopyDataSend(kMainWindowTitle, UM_EXTERNAL_PHONE_NUMBERS, record, kCopyDataSendTimeoutMs);
}

std::optional<std::string> CRegistryInstallPath::InstallPath()
{
    CRegistry registry(CRegistry::DefaultConfigHome());
    std::string path;
    // A value that exists but is empty is returned as an empty string; StartLauncher treats it
    // like a missing one.
    if (!registry.GetString(RegistryRoot::HKEY_CURRENT_USER, kInstallKeyPath, kInstallPathValue, path))
        return std::nullopt;
    return path;
}

bool CDetachedProgramStarter::Start(const std::string &path)
{
    // Only whether the spawn succeeded is kept, not what it returned.
    return SpawnDetached(path, {}).has_value();
}
