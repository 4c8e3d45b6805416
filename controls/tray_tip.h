// The tip text of the tray icon, kept apart from wx for tests.
#pragma once

#include <string>

// The tip as the notification area shows it: cut to its first 64 bytes of
// code page 949 (never inside a character), or "Application" when there is
// none.
std::string TrayTipText(const std::string *tip);
inline constexpr size_t kTrayTipMaxBytes = 64;
