#include "restore_records.h"

#include "HistoryRecords.h"
#include "text_util.h"

#include <limits>

namespace {

const std::string &Field(const RestoreFields &fields, int i)
{
    return RestoreField(fields, i);
}

} // namespace

const std::string &RestoreField(const RestoreFields &fields, int i)
{
    static const std::string empty;
    return i >= 0 && i < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(i)] : empty;
}

int64_t ParseSignedNumber(const std::string &text)
{
    bool bNegative = false;
    bool bDigits = false;
    uint64_t value = 0;
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (const char c : text) {
        if (c == '-' && !bDigits) {
            bNegative = true;
        } else if (c >= '0' && c <= '9') {
            bDigits = true;
            const uint64_t digit = static_cast<uint64_t>(c - '0');
            value = value > (kMax - digit) / 10 ? kMax + 1 : value * 10 + digit;
            if (value > kMax + 1)
                value = kMax + 1;
        }
    }
    if (bNegative)
        return value > kMax ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
    return value > kMax ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(value);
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
    const int64_t llCallLogNo = ParseSignedNumber(Field(f, 8));
    memo.m_llCallLogNo = llCallLogNo > 0 ? llCallLogNo : 0;
    return memo;
}

CTodoMemoTbData TodoMemoFromRecord(const RestoreFields &f, const TodoRestoreScreen &screen)
{
    const auto clampInt = [](int64_t v) {
        return static_cast<int>(std::max<int64_t>(std::numeric_limits<int>::min(),
                                                  std::min<int64_t>(std::numeric_limits<int>::max(), v)));
    };
    int x = clampInt(ParseSignedNumber(Field(f, 1)));
    int y = clampInt(ParseSignedNumber(Field(f, 2)));
    int w = clampInt(ParseSignedNumber(Field(f, 3)));
    int h = clampInt(ParseSignedNumber(Field(f, 4)));
    int c = clampInt(ParseSignedNumber(Field(f, 5)));
    if (c < 0 || c > 5)
        c = static_cast<int>(screen.now % 6);
    if (w < 200 || w > screen.nWidth)
        w = 200;
    if (h < 200 || h > screen.nHeight)
        h = 200;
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
