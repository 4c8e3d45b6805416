// Text rules the address-book windows share: trimming, the byte limit of
// group names, the names in their questions, and the failure notices of the
// address-book operations. A name quoted in a question is isolated, so an
// override left open in it cannot turn the text after it.
#pragma once

#include <string>

// Without the blanks, tabs and line ends at both ends.
std::string TrimText(const std::string &text);

inline constexpr size_t kGroupNameMaxBytes = 30;
// Empty when the (trimmed) name may be stored, else the notice to show.
std::string CheckGroupName(const std::string &strTrimmedName);

// "\n그룹 : '%s'" or "\n그룹 : '%s' 외 %d개 그룹": the first of the items a
// question acts on and how many more there are (label "그룹", more "개 그룹").
std::string NamedItemsText(const std::string &strFirstName, size_t nCount, const char *label, const char *more);
// "삭제하려는 '%s' 그룹은 현재 사용(지정)하고 있어서 삭제할 수 없습니다."
std::string GroupInUseText(const std::string &strName);
// "선택한 친구를 삭제 하겠습니까?\n\n친구 : '%s'"
std::string EntryDeleteQuestion(const std::string &strName);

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
