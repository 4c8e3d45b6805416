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
    const bool bSummary = bCall && !row.strContentText.empty();
    const bool bProgress = bCall && !row.strProgressText.empty();
    const int nBothShift = bSummary && bProgress ? 5 : 0;
    l.check = {4, 18 + nBothShift, 13, 13};
    l.icon = {20, (row.nAiKind == 2 ? 18 : 20) + nBothShift, 20, 20};
    l.time = {cx - 78, bCall ? 26 : 10, 76, 12};
    const bool bTwoLines = row.strPeerText.find("\r\n") != std::string::npos;
    if (bCall) {
        l.play = {cx - 112, 20, 25, 25};
        if (row.bHasMemo)
            l.memo = {l.play.x - 28, 20, 25, 25};
        l.peer = {40, 26 + nBothShift - (bTwoLines ? 6 : 0), l.play.x - 31 - 40, bTwoLines ? 24 : 12};
        l.classText = {40, 6, l.play.x - 31 - 40, 14};
        if (row.nCallClass > 0)
            l.classMark = {25, 7, 10, 10};
        if (bSummary) {
            l.content = {100, bProgress ? 63 : 49, 270, 12};
            l.summaryLabel = {48, l.content.y, 52, l.content.h};
            l.summaryBand = {40, l.content.y - 2, 378 - 40, l.content.h + 4};
        }
        if (bProgress)
            l.progress = {l.play.x - 36, 49, 42, 12};
    } else {
        l.peer = {40, (row.nType == QLISTITEM_TYPE_SMSLOG ? 18 : 10) - (bTwoLines ? 6 : 0), l.time.x - 40 - 3,
                  bTwoLines ? 24 : 12};
        const int top = row.nType == QLISTITEM_TYPE_SMSLOG ? 42 : row.nType == QLISTITEM_TYPE_CALLMEMO ? 46 : 30;
        l.content = {40, top, cx - 43, 12 * std::max(1, LineCount(row.strContentText))};
    }
    int nLines = 2;
    if (!bCall)
        nLines = std::max(2, LineCount(row.strContentText));
    l.nHeight = RowBaseHeight(row.nType) - 14 + 12 * nLines;
    if (bCall && (bSummary || bProgress))
        l.nHeight += bSummary && bProgress ? 19 : 5;
    if (!bCall)
        l.nHeight = std::max(l.nHeight, l.content.y + l.content.h + 4);
    return l;
}

RowHit HitListRow(const ListRowView &row, const ListRowLayout &layout, int x, int y)
{
    if (layout.check.Contains(x, y))
        return RowHit::Check;
    if (row.nType == QLISTITEM_TYPE_CALLLOG && row.nRecordFileState >= 0 && layout.play.Contains(x, y))
        return RowHit::Play;
    // State 2 shows a disabled start button: it takes no press.
    if (row.nType == QLISTITEM_TYPE_CALLLOG && row.nRecordFileState < 0 && (row.nRecordState == 0 || row.nRecordState == 1) &&
        layout.play.Contains(x, y))
        return RowHit::Record;
    if (layout.memo.Contains(x, y))
        return RowHit::Memo;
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
    if (row.nRecordFileState == 1)
        return {row.nAiKind == 1 ? 791u : row.nAiKind == 2 ? 790u : 578u, false};
    if (row.nRecordFileState == 0)
        return {579, false};
    switch (row.nRecordState) {
    case 0: return {780, false};
    case 1: return {781, false};
    case 2: return {780, true};
    default: return {};
    }
}
