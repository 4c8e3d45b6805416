// What the tray icon shows for a login state: its icon (the same number is
// the icon's identifier in the notification area) and its tip.
#pragma once

#include <string>

struct TrayIconState {
    unsigned nIconId = 0;
    std::string strTip;
};

// Logged in: icon 292, "HV 누리벨 Plus - 로그인"; otherwise icon 293,
// "HV 누리벨 Plus - 로그아웃".
TrayIconState TrayIconForLoginState(bool bLoggedIn);
