/*
 * Checks that the login state picks the tray icon's id and tip together: 292 with the login text,
 * 293 with the logout text.
 */
#include "TrayIconState.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayIconState, IconAndTipFollowTheLoginState)
{
    struct Case {
        bool bLoggedIn;
        unsigned nIconId;
        const char *tip;
    };
    const Case cases[] = {
        {true, 292, "HV 누리벨 Plus - 로그인"},
        {false, 293, "HV 누리벨 Plus - 로그아웃"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bLoggedIn ? "logged in" : "logged out");
        const TrayIconState state = TrayIconForLoginState(c.bLoggedIn);
        EXPECT_EQ(state.nIconId, c.nIconId);
        EXPECT_EQ(state.strTip, c.tip);
    }
}

} // namespace
