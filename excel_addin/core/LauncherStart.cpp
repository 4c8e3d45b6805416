/*
 * Finds, checks and starts the launcher. StartLauncher ties the steps together: it reads the
 * recorded folder, shows the login message, builds the path, checks the file and only then calls
 * the starter. Its result names the step at which it ended.
 */
#include "LauncherStart.h"

#include "VerdellTexts.h"
#include "app_titles.h"
#include "daily_log.h"

#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> LauncherPathInFolder(std::string_view installPath)
{
    if (installPath.empty() || installPath.front() != '/')
        return std::nullopt;
    std::string path(installPath);
    // "/opt/app" and "/opt/app/" give the same path; back() needs the check for an empty text
    // above.
    if (path.back() != '/')
        path.push_back('/');
    path += kLauncherProgramFileName;
    return path;
}

bool IsTrustedLauncherFile(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return false;
    // Mode 0755 passes; 0775 is refused for its group write bit.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

LauncherStartResult StartLauncher(ISpreadsheetHost &host, IInstallPathSource &installPath, IProgramStarter &starter)
{
    const std::optional<std::string> folder = installPath.InstallPath();
    if (!folder || folder->empty())
        return LauncherStartResult::NoInstallPath;
    // The message comes before the file check, so it is shown even when the result is Refused.
    host.ShowMessage(StringFormat(kLoginFirstFormat, kProductTitle));
    const std::optional<std::string> path = LauncherPathInFolder(*folder);
    if (!path || !IsTrustedLauncherFile(*path))
        return LauncherStartResult::Refused;
    return starter.Start(*path) ? LauncherStartResult::Started : LauncherStartResult::StartFailed;
}
