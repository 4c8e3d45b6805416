// The user's call settings kept on the data server: ten forwarding numbers
// and nine saved messages.
#pragma once

#include "saved_messages.h"

#include <array>
#include <string>

inline constexpr int kCallTransNoCount = 10;

struct CUserCallSettingData {
    bool m_bDownloadedFromServer = false;
    std::array<std::string, kCallTransNoCount> m_strCallTransNos;
    std::array<std::string, kMyLmsMsgCount> m_strMyLmsMsgs;
};
