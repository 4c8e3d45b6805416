// Starting the launcher when a click finds no main program: the user logs in
// and clicks again (the click is not remembered).
#pragma once

#include "SpreadsheetSelection.h"

#include <optional>
#include <string>
#include <string_view>

// The program folder the installer recorded; nullopt when there is none.
class IInstallPathSource {
public:
    virtual ~IInstallPathSource() = default;
    virtual std::optional<std::string> InstallPath() = 0;
};

// Starts a program by its path with no arguments and without a shell.
class IProgramStarter {
public:
    virtual ~IProgramStarter() = default;
    virtual bool Start(const std::string &path) = 0;
};

// The launcher's path in the program folder: the folder must be absolute;
// any length is taken. nullopt otherwise.
std::optional<std::string> LauncherPathInFolder(std::string_view installPath);

// Only a file that nobody but its owner can change is started on the user's
// behalf: a regular file (links followed), owned by this user or by root,
// writable neither by its group nor by others.
bool IsTrustedLauncherFile(const std::string &path);

enum class LauncherStartResult { NoInstallPath, Refused, StartFailed, Started };

// With a recorded program folder: tells the user to log in first, then,
// once the box is closed, starts the launcher when its file can be trusted.
// Without one nothing is shown and nothing starts.
LauncherStartResult StartLauncher(ISpreadsheetHost &host, IInstallPathSource &installPath, IProgramStarter &starter);
