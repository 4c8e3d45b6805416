/*
 * Computes where the parts of a list row lie, how tall the row is, which buttons it carries and
 * what a click hits. LayoutListRow sets rectangles from the row's type and contents; RowButtons
 * and HitListRow then read that layout together with the row, so both must come from the same row.
 * Coordinates start at the row's top left corner, and parts at the right are measured back from
 * the width cx.
 */
#include "list_row_layout.h"

#include <algorithm>

int RowBaseHeight(int nType)
{
    switch (nType) {
    case QLISTITEM_TYPE_SMSLOG:
        return 55;
    case QLISTITEM_TYPE_CALLMEMO:
        return 65;
    case QLISTITEM_TYPE_TODOMEMO:
        return 66;
    default:
        return 50;
    }
}

namespace {

int LineCount(const std::string &text)
{
    // Counts explicit breaks only, without wrapping: empty text is 1 line, "a\nb" is 2.
    int n = 1;
    for (size_t pos = text.find('\n'); pos != std::string::npos; pos = text.find('\n', pos + 1))
        ++n;
    return n;
}

} // namespace

ListRowLayout LayoutListRow(const ListRowView &row, int cx)
{
    ListRowLayout l;
    const bool bCall = row.nType == QLISTITEM_TYPE_CALLLOG;
    const bool bSms = row.nType == QLISTITEM_TYPE_SMSLOG;
    const bool bMemo = row.nType == QLISTITEM_TYPE_CALLMEMO;
    const bool bSummary = bCall && !row.strContentText.empty();
    const bool bProgress = bCall && !row.strProgressText.empty();
    // A call with both a summary and a progress text is taller, so its check box, icon and peer
    // move down by 5.
    const int nBothShift = bSummary && bProgress ? 5 : 0;
    l.check = {4, 18 + nBothShift, 13, 13};
    if (bCall)
        l.icon = {20, (row.nAiKind == 2 ? 18 : 20) + nBothShift, 20, 20};
    else
        l.icon = {20, bMemo ? 25 : 15, 20, 20};
    l.time = {cx - 78, bCall ? 26 : bMemo ? 20 : 10, 76, 12};
    const bool bTwoLines = row.strPeerText.find("\r\n") != std::string::npos;
    if (bCall) {
        l.play = {cx - 112, 20, 25, 25};
        if (row.bHasMemo)
            l.memo = {l.play.x - 28, 20, 25, 25};
        // Two lines start 6 higher and take twice the height, which keeps the same centre: 26 to
        // 38 becomes 20 to 44.
        l.peer = {40, 26 + nBothShift - (bTwoLines ? 6 : 0), l.play.x - 31 - 40, bTwoLines ? 24 : 12};
        l.classText = {40, 6, l.play.x - 31 - 40, 14};
        if (row.nCallClass > 0)
            l.classMark = {25, 7, 10, 10};
        if (bSummary) {
            // The progress text occupies 49 to 61, so a summary shown with it drops from 49 to 63.
            l.content = {100, bProgress ? 63 : 49, 270, 12};
            l.summaryLabel = {48, l.content.y, 52, l.content.h};
            l.summaryBand = {40, l.content.y - 2, 378 - 40, l.content.h + 4};
        }
        if (bProgress)
            l.progress = {l.play.x - 36, 49, 42, 12};
    } else {
        // A message's peer leaves room for its buttons under the time.
        const int peerTop = bSms ? 18 : bMemo ? 26 : 10;
        const int peerRight = bSms ? l.time.x - 69 : l.time.x - 3;
        l.peer = {40, peerTop - (bTwoLines ? 6 : 0), peerRight - 40, bTwoLines ? 24 : 12};
        // With pictures the message text starts at 63, clear of the pictures button, which spans
        // 40 to 60.
        const int top = bSms ? (row.bHasPictures ? 63 : 42) : bMemo ? 46 : 30;
        // A memo's text stops short of its two buttons at the right edge.
        const int right = bMemo ? cx - 23 : cx - 3;
        l.content = {40, top, right - 40, 12 * std::max(1, LineCount(row.strContentText))};
    }
    if (bMemo) {
        l.classText = {40, 6, l.time.x - 3 - 40, 14};
        if (row.nCallClass > 0)
            l.classMark = {25, 7, 10, 10};
        if (!row.strProgressText.empty())
            l.progress = {cx - 44, 6, 42, 12};
        if (row.nImageSub0Bitmap > 0)
            l.sub0 = {cx - 20, 35, 13, 13};
        if (row.nImageSub1Bitmap > 0)
            l.sub1 = {cx - 20, 51, 13, 13};
    }
    if (bSms) {
        if (row.nSmsKind == 6) {
            l.reserveEdit = {cx - 71, 24, 32, 14};
            l.reserveCancel = {cx - 37, 24, 32, 14};
        } else {
            l.detail = {cx - 71, 24, 66, 14};
        }
        if (row.nSmsKind == 5)
            l.resend = {cx - 120, 24, 47, 14};
        if (row.bHasPictures)
            l.pictures = {40, 40, 62, 20};
    }
    int nLines = 2;
    if (!bCall)
        nLines = std::max(2, LineCount(row.strContentText));
    // The base height includes 14 for text, replaced here by 12 per line with at least two lines.
    // A call gets 50 - 14 + 24 = 60, then 65 with a summary or progress text and 79 with both.
    l.nHeight = RowBaseHeight(row.nType) - 14 + 12 * nLines;
    if (bCall && (bSummary || bProgress))
        l.nHeight += bSummary && bProgress ? 19 : 5;
    // Text that starts low can outrun the line count. A message with pictures and three lines gets
    // 55 - 14 + 36 = 77 above, but its text ends at 63 + 36 = 99, so the row becomes 103.
    if (!bCall)
        l.nHeight = std::max(l.nHeight, l.content.y + l.content.h + 4);
    if (bMemo)
        l.nHeight = std::max(l.nHeight, l.sub1.y + l.sub1.h + 2);
    return l;
}

std::vector<RowButton> RowButtons(const ListRowView &row, const ListRowLayout &l)
{
    std::vector<RowButton> buttons;
    // A rectangle without width marks a button this row does not have; skipping it here keeps it
    // from being listed or hit.
    const auto add = [&buttons](RowHit hit, const RowRect &rect, unsigned nBitmap) {
        if (rect.w > 0)
            buttons.push_back({hit, rect, nBitmap});
    };
    if (row.nType == QLISTITEM_TYPE_CALLMEMO) {
        add(RowHit::MemoDelete, l.sub0, static_cast<unsigned>(row.nImageSub0Bitmap));
        add(RowHit::MemoEdit, l.sub1, static_cast<unsigned>(row.nImageSub1Bitmap));
    } else if (row.nType == QLISTITEM_TYPE_SMSLOG) {
        add(RowHit::Detail, l.detail, 608);
        add(RowHit::ReserveEdit, l.reserveEdit, 775);
        add(RowHit::ReserveCancel, l.reserveCancel, 774);
        add(RowHit::Resend, l.resend, 922);
        // The pictures report the same hit as the detail button, so a reserved message (kind 6),
        // which has no detail rectangle, still reaches Detail through them.
        add(RowHit::Detail, l.pictures, 612);
    }
    return buttons;
}

RowHit HitListRow(const ListRowView &row, const ListRowLayout &layout, int x, int y)
{
    // The first match wins, so the small targets are tested before Body, which takes what is left
    // of the row's height.
    if (layout.check.Contains(x, y))
        return RowHit::Check;
    // Play and Record share one rectangle: a file state of 0 or more makes it Play, a negative one
    // leaves it to the recording state.
    if (row.nType == QLISTITEM_TYPE_CALLLOG && row.nRecordFileState >= 0 && layout.play.Contains(x, y))
        return RowHit::Play;
    // State 2 shows a disabled start button: it takes no press.
    if (row.nType == QLISTITEM_TYPE_CALLLOG && row.nRecordFileState < 0 && (row.nRecordState == 0 || row.nRecordState == 1) &&
        layout.play.Contains(x, y))
        return RowHit::Record;
    if (layout.memo.Contains(x, y))
        return RowHit::Memo;
    for (const RowButton &button : RowButtons(row, layout))
        if (button.rect.Contains(x, y))
            return button.hit;
    if (layout.icon.Contains(x, y))
        return RowHit::Icon;
    if (x >= 0 && y >= 0 && y < layout.nHeight)
        return RowHit::Body;
    return RowHit::None;
}

RowButtonPicture RowPlayPicture(const ListRowView &row)
{
    if (row.nType != QLISTITEM_TYPE_CALLLOG)
        return {};
    // The file state is looked at before the recording state, the same precedence as in
    // HitListRow, so picture and press agree.
    if (row.nRecordFileState == 1)
        return {row.nAiKind == 1 ? 791u : row.nAiKind == 2 ? 790u : 578u, false};
    if (row.nRecordFileState == 0)
        return {579, false};
    switch (row.nRecordState) {
    case 0: return {780, false};
    case 1: return {781, false};
    // The start picture again, with the flag set to tell it from state 0.
    case 2: return {780, true};
    default: return {};
    }
}

const char *RowButtonTip(RowHit hit)
{
    switch (hit) {
    case RowHit::MemoDelete: return "통화메모 삭제";
    case RowHit::MemoEdit: return "통화메모 수정";
    // Hits without a tip give an empty string, not null.
    default: return "";
    }
}
