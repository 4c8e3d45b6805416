// The user's call settings kept on the data server: ten forwarding numbers
// and nine saved messages.
#pragma once

#include <array>
#include <string>

inline constexpr int kCallTransNoCount = 10;
inline constexpr int kMyLmsMsgCount = 9;

struct CUserCallSettingData {
    bool m_bDownloadedFromServer = false;
    std::array<std::string, kCallTransNoCount> m_strCallTransNos;
    std::array<std::string, kMyLmsMsgCount> m_strMyLmsMsgs;
};
