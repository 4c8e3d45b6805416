/*
 * Turns the text fields of one backup record into a call memo or a to-do memo, touching no
 * database. Fields are read through a bounds-checked lookup, so a short record yields empty texts
 * instead of failing. Screen size and time come in as arguments.
 */
#include "restore_records.h"

#include "HistoryRecords.h"
#include "text_util.h"

namespace {

const std::string &Field(const RestoreFields &fields, int i)
{
    return RestoreField(fields, i);
}

} // namespace

const std::string &RestoreField(const RestoreFields &fields, int i)
{
    // Static because a reference is handed out: a local string would be gone before the caller
    // read it.
    static const std::string empty;
    return i >= 0 && i < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(i)] : empty;
}

std::string RestoredCallTitle(const std::string &strName, const std::string &strPeerDigits)
{
    return CallMemoTitle(strName, FormatPhoneNumber(strPeerDigits));
}

CCallMemoTbData CallMemoFromRecord(const RestoreFields &f)
{
    CCallMemoTbData memo;
    memo.m_nMemoType = 1;
    memo.m_strPeerPhone = GetDigitsOnly(Field(f, 1));
    memo.m_strCallTitle = RestoredCallTitle(Field(f, 2), memo.m_strPeerPhone);
    memo.m_strMemoTitle = Field(f, 3);
    memo.m_strProgStatus = Field(f, 4);
    memo.m_strInsTime = Field(f, 5);
    memo.m_strMemo = CrLfLineBreaks(Field(f, 6));
    memo.m_llCallLogNo = DigitsNumber(Field(f, 8));
    return memo;
}

CTodoMemoTbData TodoMemoFromRecord(const RestoreFields &f, const TodoRestoreScreen &screen)
{
    // Each number is its digits alone: a minus sign goes with the other
    // non-digits ("-1" is 1), and more than an int holds reads as the most.
    const auto number = [&](int i) { return DigitsValue(Field(f, i)); };
    int x = number(1);
    int y = number(2);
    int w = number(3);
    int h = number(4);
    int c = number(5);
    // An index outside 0 to 5 is replaced by one taken from the clock: a time of 6004 gives 6004 %
    // 6 = 4.
    if (c < 0 || c > 5)
        c = static_cast<int>(screen.now % 6);
    if (w < 200 || w > screen.nWidth)
        w = 200;
    if (h < 200 || h > screen.nHeight)
        h = 200;
    // The width must be settled first, as it sets the limit: on a screen 1000 wide, a memo 300
    // wide may start at 700 at most, so 900 becomes 700.
    if (x < 0 || x > screen.nWidth - w)
        x = screen.nWidth - w;
    if (y < 0 || y > screen.nHeight - h)
        y = 0;
    CTodoMemoTbData memo;
    memo.m_strTodoMemo = CrLfLineBreaks(Field(f, 0));
    memo.m_nIsPopup = 0;
    memo.m_nBgColorIdx = c;
    memo.m_nPosX = x;
    memo.m_nPosY = y;
    memo.m_nWidth = w;
    memo.m_nHeight = h;
    memo.m_strInsTime = Field(f, 6).empty() ? screen.strNowText : Field(f, 6);
    memo.m_strModTime = screen.strNowText;
    return memo;
}
