// What the application object decides at start-up, before any window exists:
// whether this process runs at all, and the message it shows when the
// launcher did not start it.
#pragma once

#include <string>
#include <string_view>

struct CommandLineTokens;

enum class StartupAction {
    Run,
    // Another instance runs: it is raised (copy-data 1048) and this one ends
    // without a message.
    EndSilently,
    // Not started by the launcher: the launcher-token message, then the end.
    RefuseWithoutLauncher,
};

// The launcher token must be exactly the expected one (case matters).
bool IsLauncherTokenAccepted(std::string_view token, std::string_view expected);

// The single-instance test comes first, the launcher token second.
StartupAction PlanStartup(bool bAnotherInstanceRunning, const CommandLineTokens &tokens,
                          std::string_view expectedLauncherToken);

// "정상적인 실행이 아닙니다. ..." naming the product and the launcher's file.
std::string LauncherTokenMessage();
