/*
 * Checks which tray menu items can be used in each login state: all five listed when logged in,
 * only the sign-up page and exit when logged out.
 */
#include "TrayMenuState.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayMenuState, LoggedOutOffersOnlySignUpAndExit)
{
    struct Case {
        int id;
        bool loggedIn;
        bool loggedOut;
    };
    const Case cases[] = {
        {ID_TRAY_SIGNUP_PAGE, true, true}, {ID_TRAY_NORMAL_MODE, true, false}, {ID_TRAY_MINI_MODE, true, false},
        {ID_TRAY_LOGOUT, true, false},     {ID_TRAY_EXIT, true, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsTrayMenuItemEnabled(c.id, true), c.loggedIn) << c.id;
        EXPECT_EQ(IsTrayMenuItemEnabled(c.id, false), c.loggedOut) << c.id;
    }
}

} // namespace
