/*
 * Proposes a reservation time and checks the one chosen, both in local time against a clock value
 * passed in. ProposeReserveTime takes the kept time if it can be read and otherwise a moment
 * shortly ahead; MakeReserveDateTime turns the user's choice into the stored text or an error
 * code.
 */
#include "reserve_time.h"

#include "daily_log.h"
#include "sms_text_rules.h"
#include "text_util.h"

#include <ctime>

namespace {

std::tm LocalTm(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

ReserveDate DateOf(const std::tm &tm) { return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}; }

// Reads a fixed-width field; -1 means the text is too short or the field holds something other
// than digits.
int Number(const std::string &text, size_t pos, size_t len)
{
    if (pos + len > text.size())
        return -1;
    const std::string digits = GetDigitsOnly(text.substr(pos, len));
    return digits.size() == len ? std::stoi(digits) : -1;
}

} // namespace

ReserveProposal ProposeReserveTime(std::chrono::system_clock::time_point now, const std::string &strKept)
{
    ReserveProposal proposal;
    const std::tm today = LocalTm(now);
    proposal.first = DateOf(today);
    proposal.last = {proposal.first.year + 1, proposal.first.month, proposal.first.day};
    // The next year after a leap day has no 29 February: 2024-02-29 gives 2025-02-28 as the last
    // date.
    if (proposal.last.month == 2 && proposal.last.day == 29)
        proposal.last.day = 28;

    // The positions fit "2024-05-03 14:30"; what follows the minutes is ignored.
    const int year = Number(strKept, 0, 4), month = Number(strKept, 5, 2), day = Number(strKept, 8, 2);
    const int hour = Number(strKept, 11, 2), minute = Number(strKept, 14, 2);
    // The -1 of an unreadable field fails its range, so an empty or damaged text falls through to
    // the proposal below.
    if (year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
        minute >= 0 && minute <= 59) {
        proposal.date = {year, month, day};
        proposal.hour = hour;
        proposal.minute = minute;
        return proposal;
    }
    // The seconds are added before the conversion, so the date rolls over too: 23:57 proposes
    // 00:02 of the next day.
    const std::tm soon = LocalTm(now + std::chrono::seconds(300));
    proposal.date = DateOf(soon);
    proposal.hour = soon.tm_hour;
    proposal.minute = soon.tm_min;
    return proposal;
}

ReserveTimeResult MakeReserveDateTime(std::chrono::system_clock::time_point now, const ReserveDate &date,
                                      const std::string &hourText, const std::string &minuteText)
{
    ReserveTimeResult result;
    const std::string hourDigits = GetDigitsOnly(hourText), minuteDigits = GetDigitsOnly(minuteText);
    // More than two digits is out of range whatever they say.
    if (hourDigits.empty() || minuteDigits.empty() || hourDigits.size() > 2 || minuteDigits.size() > 2) {
        result.code = -1;
        return result;
    }
    // One or two digits are certain here, so stoi cannot throw.
    const int hour = std::stoi(hourDigits), minute = std::stoi(minuteDigits);
    if (hour > 23 || minute > 59) {
        result.code = -1;
        return result;
    }
    std::tm chosen{};
    chosen.tm_year = date.year - 1900;
    chosen.tm_mon = date.month - 1;
    chosen.tm_mday = date.day;
    chosen.tm_hour = hour;
    chosen.tm_min = minute;
    // Lets mktime work out whether summer time applies on the chosen date.
    chosen.tm_isdst = -1;
    const std::time_t when = std::mktime(&chosen);
    // The chosen time has zero seconds, so the current minute is refused: at 14:30:20, 14:30 gives
    // -2 and 14:31 passes.
    if (when == static_cast<std::time_t>(-1) || when <= std::chrono::system_clock::to_time_t(now)) {
        result.code = -2;
        return result;
    }
    result.text = StringFormat("%4d%02d%02d%02d%02d", date.year, date.month, date.day, hour, minute);
    return result;
}

std::string ReserveSummaryText(const std::string &strSendText, int nRecipients)
{
    return StringFormat("%s 총 %d건", MessageKindText(ReservedKind(strSendText)), nRecipients);
}
