/*
 * Each builder fills a fresh ListRowView from one record and keeps no state; the day-of-week
 * helper belongs to the caller and is passed by reference. The time text is made first, because
 * the clock text is derived from it. Content text is flattened last, after any title has been
 * joined on.
 */
#include "memo_list_rows.h"

#include "bidi_isolate.h"
#include "call_class_change.h"
#include "call_title.h"

#include "text_util.h"

namespace {

// The rows show a memo on one line.
std::string OneLine(const std::string &memo)
{
    std::string text = ReplaceCrLf(memo, " ");
    // Line feeds still left after the replacement become spaces one for one, so "a\nb" reads "a
    // b".
    for (char &c : text) {
        if (c == '\n')
            c = ' ';
    }
    return text;
}

std::string MemoProgressText(int nProgress)
{
    // Any other value, 0 included, gives an empty text.
    switch (nProgress) {
    case 1:
        return "진행중";
    case 2:
        return "이관";
    case 3:
        return "완료";
    default:
        return {};
    }
}

} // namespace

ListRowView BuildCallMemoRow(const CCallMemoTbData &memo, const std::map<int, std::string> &classNames,
                             CDayOfWeekText &dayOfWeek)
{
    ListRowView row;
    row.nType = QLISTITEM_TYPE_CALLMEMO;
    row.nHeadBitmap = memo.m_nMemoType == 2 ? 268 : 269;
    row.strPeerText = IsolatedCallTitle(memo.m_strCallTitle);
    row.strTimeText = dayOfWeek.AddDayOfWeek(memo.m_strInsTime);
    row.strClockText = RowClockText(row.strTimeText);
    // The flattening wraps both branches, so breaks in the title go too. Title and memo are
    // isolated separately, which keeps the direction of one from reordering the brackets or the
    // other.
    row.strContentText = OneLine(memo.m_strMemoTitle.empty() ? memo.m_strMemo
                                                             : "[" + IsolateDirection(memo.m_strMemoTitle) + "] " +
                                                                   IsolateDirection(memo.m_strMemo));
    row.nCallClass = memo.m_nClass;
    row.strClassText = CallClassText(memo.m_nClass, classNames);
    row.strProgressText = MemoProgressText(memo.m_nProgress);
    row.nImageSub0Bitmap = 221;
    row.nImageSub1Bitmap = 222;
    row.nImageSub2Bitmap = 223;
    return row;
}

ListRowView BuildTodoMemoRow(const CTodoMemoTbData &memo, CDayOfWeekText &dayOfWeek)
{
    ListRowView row;
    row.nType = QLISTITEM_TYPE_TODOMEMO;
    row.nHeadBitmap = 215;
    const std::string phone = FormatPhoneNumber(memo.m_strPeerPhone);
    row.strPeerText =
        memo.m_strCallTitle.empty() ? phone : IsolateDirection(memo.m_strCallTitle) + "\r\n(" + phone + ")";
    row.strTimeText = dayOfWeek.AddDayOfWeek(memo.m_strInsTime);
    row.strClockText = RowClockText(row.strTimeText);
    row.strContentText = OneLine(memo.m_strTodoMemo);
    return row;
}
