// The tray menu's items and which of them a login state offers: while
// logged out only the sign-up page and the exit stay enabled.
#pragma once

inline constexpr int ID_TRAY_SIGNUP_PAGE = 32829;
inline constexpr int ID_TRAY_NORMAL_MODE = 32834;
inline constexpr int ID_TRAY_MINI_MODE = 32831;
inline constexpr int ID_TRAY_LOGOUT = 32832;
inline constexpr int ID_TRAY_EXIT = 32833;

bool IsTrayMenuItemEnabled(int id, bool bLoggedIn);
