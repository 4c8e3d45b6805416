/*
 * Turns a recording's begin and end times into a label for the user and its numbers into a file
 * stem. Both times go through LocalSeconds, and if either is unreadable the label falls back to
 * the unknown form.
 */
#include "record_label.h"

#include "record_file_names.h"
#include "row_texts.h"
#include "text_util.h"

#include <ctime>

namespace {

std::optional<int64_t> LocalSeconds(const std::string &text)
{
    std::tm tm{};
    // Text after the first 19 characters, such as fractions of a second, is ignored.
    if (text.size() < 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                        &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
        return std::nullopt;
    if (tm.tm_year < 1970 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31)
        return std::nullopt;
    // mktime counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2; the -1 below
    // lets it work out daylight saving time itself.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<int64_t>(t);
}

} // namespace

std::optional<int64_t> RecordLengthSeconds(const std::string &strBegin, const std::string &strEnd)
{
    const auto begin = LocalSeconds(strBegin);
    const auto end = LocalSeconds(strEnd);
    if (!begin || !end)
        return std::nullopt;
    return *end - *begin;
}

std::string RecordLabel(CDayOfWeekText &days, const CRecordLogTbData &rec)
{
    // From 14:22:10 to 14:24:52 is 162 seconds, shown as 2분 42초.
    const auto length = RecordLengthSeconds(rec.m_strBeginTime, rec.m_strEndTime);
    if (!length)
        return UnknownRecordLabel(days, rec.m_strBeginTime);
    // Truncated toward zero as the division of the length, so a recording
    // whose end lies before its begin still reads as its own numbers.
    return days.AddDayOfWeek(rec.m_strBeginTime) + "(" + std::to_string(*length / 60) + "분 " +
           std::to_string(*length % 60) + "초)";
}

std::string UnknownRecordLabel(CDayOfWeekText &days, const std::string &strCallTime)
{
    return days.AddDayOfWeek(strCallTime) + "(알 수 없음)";
}

std::string RecordFileStem(const std::string &strOwn, const std::string &strPeer, const std::string &strBegin, int i)
{
    // The joined text is cleaned as a whole, so the length cap covers all four parts.
    return SafeFileStem(strOwn + "-" + strPeer + "-" + GetDigitsOnly(strBegin) + "-" + std::to_string(i));
}
