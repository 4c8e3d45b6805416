// The toast shown after a login when some of the user's lines answer calls
// with the absence announcement.
#pragma once

#include <string>

class CUserPhone_Info_DataList;

inline constexpr int kLineStateAbsenceMent = 3;

struct AbsenceMentNotice {
    bool bShow = false;
    std::string strText;
    int nWidth = 300;
    int nHeight = 0;
    int nMilliseconds = 0;
};

// One line of text per line in state 3, in list order; nothing to show when
// there is none. Height n x 14 + 60, time min((n + 6) x 500, 10000) ms.
AbsenceMentNotice BuildAbsenceMentNotice(const CUserPhone_Info_DataList &lines);
