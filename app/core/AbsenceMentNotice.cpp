/*
 * Gathers the lines in state 3 into one toast text and derives its height and time from their
 * number.
 */
#include "AbsenceMentNotice.h"

#include "UserPhoneInfo.h"
#include "text_util.h"

#include <algorithm>

AbsenceMentNotice BuildAbsenceMentNotice(const CUserPhone_Info_DataList &lines)
{
    AbsenceMentNotice notice;
    std::string list;
    int count = 0;
    for (const auto &line : lines.m_listData) {
        if (line->nUserPhoneState != kLineStateAbsenceMent)
            continue;
        list += "    * " + FormatPhoneNumber(line->strUserPhone) + " : 부재중 멘트 설정\n";
        ++count;
    }
    if (count == 0)
        return notice;
    notice.bShow = true;
    notice.strText =
        "현재 '부재중 멘트'로 설정되어 있습니다.\n정상연결을 원할 경우 '통화설정'에서 변경이 가능합니다.\n" + list;
    notice.nHeight = count * 14 + 60;
    // Two lines give a height of 88 and 4000 ms; from 14 lines on the 10000 ms cap applies.
    notice.nMilliseconds = std::min((count + 6) * 500, 10000);
    return notice;
}
