#include "SavedUserId.h"

#include "CQDBManager.h"
#include "LauncherSettings.h"

#include <filesystem>
#include <system_error>

std::string ReadSavedUserId(const std::string &programFolder)
{
    // The data layer's own log stays off: this instance only reads one value.
    // Never create the database here: a missing file means no saved user.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(programFolder) / "Halvick.dat", ec))
        return {};
    CQDBManager db{std::string(kLauncherLogPrefix)};
    std::string error;
    if (!db.OpenDB(programFolder, "Halvick.dat", error))
        return {};
    std::string value;
    if (db.SysConfig_Get("", "AUTO_LOGIN", "USER_ID", value) != DBRET_OK)
        value.clear();
    db.CloseDB();
    return value;
}
