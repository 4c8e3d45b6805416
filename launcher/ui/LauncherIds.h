// Control ids and message numbers of the launcher window, kept at their
// designed values so that log lines and tests name the same numbers.
#pragma once

inline constexpr int IDC_STATIC_VERSION = 1000;
inline constexpr int IDC_STATIC_PROCESS = 1001;
inline constexpr int IDC_STATIC_DONE_K = 1002;
inline constexpr int IDC_STATIC_TOTAL_K = 1003;
inline constexpr int IDC_PROGRESS = 1004;

inline constexpr unsigned UM_VERSIONCHECK_SHOW = 6024;
inline constexpr unsigned UM_VERSIONCHECK_DOWNLOAD = 6025;
inline constexpr unsigned UM_VERSIONCHECK_EXIT = 6026;
inline constexpr unsigned UM_VERSIONCHECK_RETRY = 6027;
inline constexpr unsigned WM_DOWN_ERROR = 6028;

// The window's designed size in pixels.
inline constexpr int kLauncherWidth = 324;
inline constexpr int kLauncherHeight = 206;
