// Text rules the address-book windows share: trimming, the byte limit of
// group names, and the failure notices of the address-book operations.
#pragma once

#include <string>

// Without the blanks, tabs and line ends at both ends.
std::string TrimText(const std::string &text);

inline constexpr size_t kGroupNameMaxBytes = 30;
// Empty when the (trimmed) name may be stored, else the notice to show.
std::string CheckGroupName(const std::string &strTrimmedName);

// The detail line of a failed operation's notice.
enum class FailureDetail { Server, Local, Other };
// Remainder rule: result % 100 (-1 server, -2 local).
FailureDetail DetailByRemainder(int nResult);
// Quotient rule (group rename): result / 100 (-1 local, -2 server).
FailureDetail DetailByQuotient(int nResult);
// "\n서버로 요청 실패" and the others; with bFullStop each ends with ".".
std::string DetailText(FailureDetail detail, bool bFullStop = false);
// What follows the server text: the offer to reload the shared book.
std::string RefreshQuestionText();
// "...\n\n에러번호 = %d (%d)" formed from the head, which holds that format.
std::string FailureNotice(const std::string &strHeadFormat, int nResult, int nDetail);
