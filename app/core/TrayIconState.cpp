/*
 * Maps the login state to the tray icon's number and the tip behind the product title.
 */
#include "TrayIconState.h"

#include "app_titles.h"
#include "skin_names.h"

TrayIconState TrayIconForLoginState(bool bLoggedIn)
{
    TrayIconState state;
    state.nIconId = bLoggedIn ? IDI_TRAY_LOGIN : IDI_TRAY_LOGOUT;
    state.strTip = std::string(kProductTitle) + (bLoggedIn ? " - 로그인" : " - 로그아웃");
    return state;
}
