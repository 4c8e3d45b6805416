// The main window's own numbers that the facade does not share
// (service/ServiceUiIds.h holds those): its posted messages, timers and
// controls, with their designed values.
#pragma once

// Posted messages.
inline constexpr int UM_SHOW_DEVICE_AREA = 0x402;
inline constexpr int UM_CALLMEMO_DELETE = 0x407;
inline constexpr int UM_SETFOCUS_QLISTPAGE = 0x41B;
inline constexpr int UM_SHOW_CLIENTNOTI = 0x420;

// Timers (one-shot unless said otherwise).
inline constexpr int TIMER_RELOAD_ADDRESSBOOK = 12;
inline constexpr int TIMER_NAVIGATE_ADVERTISEMENT = 15;
inline constexpr int TIMER_NOTICE_NEW_INSTALL = 20;
inline constexpr int TIMER_NOTICE_ABSENCE_MENT = 22;
inline constexpr int TIMER_RESTORE_CURSOR = 23;
inline constexpr int TIMER_PASSWORD_CHANGED = 26;
// Periodic: the one-minute scheduler.
inline constexpr int TIMER_SCHEDUER_UINT_1MINUTE = 28;
inline constexpr int kSchedulerPeriodMs = 60000;
inline constexpr int TIMER_SHOW_CLIENTNOTI = 29;
// The first-use check of the user data after a login.
inline constexpr int TIMER_USERDATA_SYNCCHECK = 33;

// Controls.
inline constexpr int IDC_BTN_DIALPAD = 1000;
inline constexpr int IDC_BTN_SMSPANEL = 1001;
inline constexpr int IDC_BTN_CLOSE = 1012;
inline constexpr int IDC_BTN_MINIMIZE = 1013;
inline constexpr int IDC_BTN_MINIMODE = 1014;
inline constexpr int IDC_BTN_LOGOUT = 1015;
inline constexpr int IDC_BTN_OPTIONS = 1016;
inline constexpr int IDC_BTN_HELP = 1017;
inline constexpr int IDC_BTN_CUSTOMER_CENTER = 1102;
// The operator's customer centre: the button's caption, and the number it
// puts into the dial pad.
inline constexpr const char kCustomerCenterCaption[] = "고객센터 1588-0000";
inline constexpr const char kCustomerCenterNumber[] = "15880000";
