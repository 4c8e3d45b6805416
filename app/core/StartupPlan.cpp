/*
 * Decides from the instance test and the launcher token whether the process runs, and words the
 * refusal.
 */
#include "StartupPlan.h"

#include "CommandLineTokens.h"
#include "app_titles.h"
#include "daily_log.h"

bool IsLauncherTokenAccepted(std::string_view token, std::string_view expected)
{
    // An empty expected token refuses everyone; without this test a start that passed no token
    // would match it.
    return !expected.empty() && token == expected;
}

StartupAction PlanStartup(bool bAnotherInstanceRunning, const CommandLineTokens &tokens,
                          std::string_view expectedLauncherToken)
{
    if (bAnotherInstanceRunning)
        return StartupAction::EndSilently;
    if (!IsLauncherTokenAccepted(tokens.strVerChk, expectedLauncherToken))
        return StartupAction::RefuseWithoutLauncher;
    return StartupAction::Run;
}

std::string LauncherTokenMessage()
{
    return StringFormat("정상적인 실행이 아닙니다.\n\n'%s' 실행 아이콘이나 %s를 실행 해 주십시오.", kProductTitle,
                        kLauncherProgramFileName);
}
