#include "UserDataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string DefaultUserDataHome()
{
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return std::string(found->pw_dir) + "/.local/share";
    return {};
}

std::string BackupFolderOf(const std::string &dataHome)
{
    if (dataHome.empty())
        return {};
    return dataHome + "/" + std::string(kUserFolderName) + "/" + std::string(kBackupFolderName);
}

std::string SyncRecordDataFileOf(const std::string &dataHome)
{
    if (dataHome.empty())
        return {};
    return dataHome + "/" + std::string(kUserFolderName) + "/SyncRecordData.txt";
}

std::string ReceivedPictureFolderOf(const std::string &dataHome)
{
    if (dataHome.empty())
        return {};
    return dataHome + "/" + std::string(kUserFolderName) + "/MMS_Recv";
}
