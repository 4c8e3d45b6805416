/*
 * Turns the fields of call and message records into a row's texts and icon numbers. Time texts
 * pass through in steps: AddDayOfWeek puts the weekday behind the date, and RowClockText and
 * DateHeaderText then rely on that longer form. A time that cannot be read gives back the same
 * text or an empty one, not an error. Only AddDayOfWeek keeps state between calls, the last date
 * it accepted.
 */
#include "row_texts.h"

#include "bidi_isolate.h"
#include "text_util.h"

#include <chrono>
#include <cstdio>

namespace {

// Takes plain digits only, no sign or blank, and leaves out untouched on failure. Callers ask for
// at most 4 digits, so the value cannot overflow.
bool ReadInt(const std::string &text, size_t pos, size_t len, int &out)
{
    if (pos + len > text.size())
        return false;
    int value = 0;
    for (size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

const char *const kWeekdays[] = {"(일)", "(월)", "(화)", "(수)", "(목)", "(금)", "(토)"};

} // namespace

std::string CDayOfWeekText::AddDayOfWeek(const std::string &strTime)
{
    if (strTime.size() < 19)
        return strTime;
    const std::string strDate = strTime.substr(0, 10);
    // Only a date that passed the checks below is stored, so a match needs no second check.
    if (!m_strLastDate.empty() && strDate == m_strLastDate)
        return m_strLastHead + strTime.substr(10);
    int y = 0, m = 0, d = 0;
    if (!ReadInt(strTime, 0, 4, y) || !ReadInt(strTime, 5, 2, m) || !ReadInt(strTime, 8, 2, d))
        return strTime;
    if (y < 1970 || y > 3000)
        return strTime;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok())
        return strTime;
    const std::chrono::weekday wd{std::chrono::sys_days{ymd}};
    m_strLastDate = strDate;
    // c_encoding counts from Sunday as 0, the order of kWeekdays: 2024-01-15 is a Monday, gives 1
    // and so "(월)".
    m_strLastHead = strDate + kWeekdays[wd.c_encoding()];
    return m_strLastHead + strTime.substr(10);
}

std::string RowClockText(const std::string &strTimeText)
{
    const size_t pos = strTimeText.find(") ");
    if (pos == std::string::npos)
        return strTimeText;
    const std::string tail = strTimeText.substr(pos + 2);
    int h = 0, mi = 0, s = 0;
    if (tail.size() < 8 || !ReadInt(tail, 0, 2, h) || tail[2] != ':' || !ReadInt(tail, 3, 2, mi) || tail[5] != ':' ||
        !ReadInt(tail, 6, 2, s))
        return strTimeText;
    char buf[32];
    // Hours from 13 lose 12: "14:05:09" becomes "오후 02:05:09", its tail from offset 2 being
    // ":05:09". Noon stays 12 with 오후, and midnight stays 00 with 오전.
    if (h >= 13)
        std::snprintf(buf, sizeof buf, "오후 %02d%s", h - 12, tail.substr(2, 6).c_str());
    else
        std::snprintf(buf, sizeof buf, "%s %s", h == 12 ? "오후" : "오전", tail.substr(0, 8).c_str());
    return buf;
}

std::string DateHeaderText(const std::string &strTimeText)
{
    int y = 0, m = 0, d = 0;
    if (strTimeText.size() <= 12 || !ReadInt(strTimeText, 0, 4, y) || !ReadInt(strTimeText, 5, 2, m) ||
        !ReadInt(strTimeText, 8, 2, d) || strTimeText.compare(10, 1, "(") != 0)
        return {};
    const size_t close = strTimeText.find(')', 11);
    if (close == std::string::npos)
        return {};
    char buf[64];
    // Month and day lose their leading zero: "2024-01-05(금) 10:20:30" gives "2024년 1월 5일 (금)".
    std::snprintf(buf, sizeof buf, "%04d년 %d월 %d일 (%s)", y, m, d, strTimeText.substr(11, close - 11).c_str());
    return buf;
}

// The result refers into the call record, so it must not be kept longer than that record.
const std::string &CallPeerNumber(const CCallLogTbData &call)
{
    return call.m_nCallDirect == 1 ? call.m_strCalleePhone : call.m_strCallerPhone;
}

const std::string &CallOwnNumber(const CCallLogTbData &call)
{
    return call.m_nCallDirect == 1 ? call.m_strCallerPhone : call.m_strCalleePhone;
}

std::string CallPeerText(const CCallLogTbData &call)
{
    const std::string &peer = CallPeerNumber(call);
    // Tested before the name, so a withheld number says so even when the record carries a name.
    if (peer == "0")
        return "발신번호 표시 제한된 전화";
    if (call.m_strPeerName.empty())
        return FormatPhoneNumber(peer);
    // Isolated: the two lines become one where the text leaves the list
    // (compose panel, memo editor, recording page).
    return IsolateDirection(call.m_strPeerName) + "\r\n(" + FormatPhoneNumber(peer) + ")";
}

std::string SmsPeerText(const CSmsLogTbData &sms)
{
    const std::string shown = FormatPhoneNumber(sms.m_nSmsDirect == 1 ? sms.m_strCalleePhone : sms.m_strReplyPhone);
    const int n = sms.m_nReserveCount;
    // The count includes the number shown: 5 adds " 외 4명", while 0 or 1 adds nothing.
    const std::string others = n > 1 ? " 외 " + std::to_string(n - 1) + "명" : std::string();
    if (sms.m_strPeerName.empty())
        return shown + others;
    return IsolateDirection(sms.m_strPeerName) + "\r\n(" + shown + ")" + others;
}

int CallKindBitmap(const CCallLogTbData &call)
{
    switch (call.m_nCallKind) {
    case 2:
        return 219;
    case 5:
        return 228;
    case 3:
        // The result is tested before the memo flag, so a call with one of these results keeps
        // icon 357 even when m_nAiMemo is 1.
        switch (call.m_nCallResult) {
        case 200: case 201: case 291: case 700: case 701:
            return 357;
        default:
            if (call.m_nAiMemo == 1)
                return call.m_bIsRecordFile != 0 ? 843 : 842;
            return 354;
        }
    case 4:
        return call.m_nCallResult == 202 ? 355 : 356;
    case 7:
        return 217;
    default:
        return 0;
    }
}

std::string CallProgressText(int nProgress)
{
    switch (nProgress) {
    case 1:
        return "진행중";
    case 2:
        return " 이관";
    case 3:
        return " 완료";
    default:
        return {};
    }
}
