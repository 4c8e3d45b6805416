// The user's saved message texts ("내문자"): nine of them, kept as settings
// rows, shown by the saved-messages window and carried in the call-setting
// file on the data server.
#pragma once

inline constexpr int kMyLmsMsgCount = 9;
