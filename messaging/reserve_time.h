// The reservation window's rules: the time it proposes, the range of dates,
// the kept time of an edit, and the check of the chosen time. Local time; the
// clock is injected. No wx here.
#pragma once

#include <chrono>
#include <string>

struct ReserveDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const ReserveDate &) const = default;
};

struct ReserveProposal {
    ReserveDate date;
    int hour = 0;
    int minute = 0;
    // The dates offered: today to the same day of the next year.
    ReserveDate first;
    ReserveDate last;
};

// With an empty kept text: now + 300 seconds. With a kept text ("2024-05-03
// 14:30..." as the history holds it): its date, hour and minute.
ReserveProposal ProposeReserveTime(std::chrono::system_clock::time_point now, const std::string &strKept);

struct ReserveTimeResult {
    int code = 0;      // 0 accepted, -1 empty or out of range, -2 not later than now
    std::string text;  // "%4d%02d%02d%02d%02d" when accepted
};

// hourText and minuteText as typed or chosen; only their digits count.
ReserveTimeResult MakeReserveDateTime(std::chrono::system_clock::time_point now, const ReserveDate &date,
                                      const std::string &hourText, const std::string &minuteText);

// "SMS 총 %d건" or "LMS 총 %d건" by the text's length.
std::string ReserveSummaryText(const std::string &strSendText, int nRecipients);

inline constexpr const char *kReserveTimeInvalidText = "예약시간 입력이 올바르지 않습니다.\n다시 지정해 주십시오.";
