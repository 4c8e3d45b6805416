/*
 * Forms the messages and applies the small rules behind them without keeping any state. Operation
 * results pack two values into one negative number; one of two decoding rules turns it into a
 * failure detail, which then selects the detail line.
 */
#include "addressbook_text.h"

#include "bidi_isolate.h"
#include "cp949.h"

#include <cstdio>

std::string TrimText(const std::string &text)
{
    const char *blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    // Text of blanks only ends here, so the last non-blank below is sure to exist.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string CheckGroupName(const std::string &strTrimmedName)
{
    if (strTrimmedName.empty())
        return "그룹명을 입력 하십시오.";
    // Counts CP949 bytes, not those of the UTF-8 text: 15 Hangul syllables make 30 and pass, 16
    // make 32 and are refused.
    if (Cp949ByteLength(strTrimmedName) > kGroupNameMaxBytes)
        return "'" + IsolateDirection(strTrimmedName) + "' 그룹명은 한글 15자, 영문은 30자까지만 가능합니다.";
    return {};
}

std::string NamedItemsText(const std::string &strFirstName, size_t nCount, const char *label, const char *more)
{
    if (nCount == 0)
        return {};
    std::string text = std::string("\n") + label + " : '" + IsolateDirection(strFirstName) + "'";
    if (nCount > 1)
        text += " 외 " + std::to_string(nCount - 1) + more;
    return text;
}

std::string GroupInUseText(const std::string &strName)
{
    return "삭제하려는 '" + IsolateDirection(strName) + "' 그룹은 현재 사용(지정)하고 있어서 삭제할 수 없습니다.";
}

std::string EntryDeleteQuestion(const std::string &strName)
{
    return "선택한 친구를 삭제 하겠습니까?\n\n친구 : '" + IsolateDirection(strName) + "'";
}

FailureDetail DetailByRemainder(int nResult)
{
    // The remainder keeps the sign of a negative result: -201 gives -1 (server), -102 gives -2
    // (local).
    const int rest = nResult % 100;
    return rest == -1 ? FailureDetail::Server : rest == -2 ? FailureDetail::Local : FailureDetail::Other;
}

FailureDetail DetailByQuotient(int nResult)
{
    // Division drops the fraction toward zero: -205 gives -2, -5 gives 0 and so Other. The
    // meanings of -1 and -2 are swapped against the remainder rule.
    const int step = nResult / 100;
    return step == -1 ? FailureDetail::Local : step == -2 ? FailureDetail::Server : FailureDetail::Other;
}

std::string DetailText(FailureDetail detail, bool bFullStop)
{
    std::string text = detail == FailureDetail::Server  ? "\n서버로 요청 실패"
                       : detail == FailureDetail::Local ? "\n로컬 데이터 저장 실패"
                                                        : "\n기타 에러";
    return bFullStop ? text + "." : text;
}

std::string RefreshQuestionText()
{
    return "\n\n서버와 데이터 일치를 위해 '공유주소록 새로고침' 하기를 권합니다.\n'공유주소록 새로고침' 하겠습니까?";
}

std::string FailureNotice(const std::string &strHeadFormat, int nResult, int nDetail)
{
    char buffer[512];
    // The head is used as the format itself, so its only conversions must be two %d, the result
    // first. Text beyond 511 bytes is cut.
    std::snprintf(buffer, sizeof buffer, strHeadFormat.c_str(), nResult, nDetail);
    return buffer;
}
