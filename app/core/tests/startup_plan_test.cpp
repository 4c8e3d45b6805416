/*
 * Checks the decision taken at start from a running instance and the launcher token, along with
 * the token comparison and the refusal text.
 */
#include "CommandLineTokens.h"
#include "ServiceSettings.h"
#include "StartupPlan.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupPlan, InstanceFirstThenLauncherToken)
{
    const std::string good = "[VerChk=" + std::string(kDefaultLauncherToken) + "]";
    struct Case {
        bool another;
        std::string line;
        StartupAction expected;
    };
    // A running instance decides first, so the second and third rows end silently with a good
    // token and with none. In the last row a wrong VerChk stands before the good one, and the
    // later one does not make up for it.
    const Case cases[] = {
        {false, good, StartupAction::Run},
        {true, good, StartupAction::EndSilently},
        {true, "", StartupAction::EndSilently},
        {false, "", StartupAction::RefuseWithoutLauncher},
        {false, "[VerChk=6f1c2a9e-3b47-4d85-9e0a-7c5b1d2e8f34]", StartupAction::RefuseWithoutLauncher},
        {false, "[VerChk=" + std::string(kDefaultLauncherToken) + "X]", StartupAction::RefuseWithoutLauncher},
        {false, "[VerChk=wrong]" + good, StartupAction::RefuseWithoutLauncher},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlanStartup(c.another, ParseCommandLine(c.line), kDefaultLauncherToken), c.expected) << c.line;
}

TEST(StartupPlan, AnEmptyExpectedTokenAcceptsNothing)
{
    EXPECT_FALSE(IsLauncherTokenAccepted("", ""));
}

TEST(StartupPlan, MessageNamesProductAndLauncher)
{
    EXPECT_EQ(LauncherTokenMessage(),
              "정상적인 실행이 아닙니다.\n\n'HV 누리벨 Plus' 실행 아이콘이나 Ostrand를 실행 해 주십시오.");
}

} // namespace
