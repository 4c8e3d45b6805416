// Identifiers that the facade and the main window share: one-shot timers of
// the main window, posted messages, and the controls and bitmaps the facade
// asks the main window to change. The numbers are the designed ones; other
// windows and the main window's handlers refer to them.
#pragma once

// One-shot timers of the main window (its timer handler kills each before it
// acts).
inline constexpr int TIMER_CTC_ANNOUNCE_NATIVE = 9;
inline constexpr int TIMER_AUTO_RELOGIN = 13;
inline constexpr int TIMER_SYNC_CALLMEMO = 14;
inline constexpr int TIMER_REFRESH_CALLLOG = 16;
inline constexpr int TIMER_REFRESH_SMSLOG = 17;
inline constexpr int TIMER_SYNC_ADDRESSBOOK = 30;
inline constexpr int TIMER_CTC_ANNOUNCE_DLG = 31;
inline constexpr int TIMER_SYNC_RECORD = 32;
// This platform's own: the bound on the wait for the Login event after an
// accepted login request.
inline constexpr int TIMER_LOGIN_EVENT_WAIT = 40;
// This platform's own: the completion notice of a reserved send, shown 2 s
// after the request without blocking the window meanwhile.
inline constexpr int TIMER_SMS_RESERVE_DONE = 41;
// This platform's own: the histories a run that did not end in order may
// have lost are read again once the loading has ended, the window shown.
inline constexpr int TIMER_READ_AGAIN_HISTORIES = 42;

inline constexpr int kAutoReloginDelayMs = 1000;

// Messages posted to the main window.
inline constexpr int UM_USERTEAM_CHANGED = 0x417;
// wParam 0: the login window shows with its password box cleared; 1: with the
// typed password put back.
inline constexpr int UM_SHOW_LOGIN_DLG = 0x601;
inline constexpr int UM_PROGRAM_EXIT = 0x602;

// The main window's connection-status button and its bitmaps.
inline constexpr int IDC_BTN_CONNECT_STATUS = 1101;
inline constexpr int IDB_CONNECT_NOT_IN_USE = 570;
inline constexpr int IDB_CONNECT_CONNECTED = 206;
inline constexpr int IDB_CONNECT_DISCONNECTED = 204;
// The main window's text of the user's lines.
inline constexpr int IDC_STATIC_USERPHONE_INFO = 1117;
