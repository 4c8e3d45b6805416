/*
 * Builds the box map in one pass: a size row gives the fixed numbers, CidPictureCell the picture
 * sizes, and controls on the right are measured back from the client width. The title, caller line
 * and button row come first; the bottom of that row, R, is the origin for the part that differs by
 * kind. Call-end controls and the marker take ready-made boxes from the size row. No state is
 * kept, so a changed size, kind or button set needs a fresh call.
 */
#include "cid_layout.h"

#include "cid_skin.h"
#include "cid_types.h"

namespace {

// Pixel values for one popup size. kRows fills this struct by position and nearly all fields are
// plain ints, so a field moved here without the same change in each row can shift values with no
// compile error.
struct SizeRow {
    CidBox badge, time;
    int closeInset;           // X button: right and top inset
    // A negative marqueeYNoIcon means the line is placed from the title icon's height instead;
    // marqueeYCallEnd is the higher place it takes above the call-end area.
    int marqueeX, marqueeYNoIcon, marqueeH, marqueeYCallEnd;
    int companyGap, companyH;
    int rowBottom;            // 1086/1231 bottom
    int recordInset;
    int lineY, lineH;
    int rowTop, addressInset, rowGap;
    int edge;                 // left edge of the text boxes
    int memoCountGap, memoAllInset, memoPairGap, memoTimeGap, memoGap, memoBottom;
    int pagerInset, pagerBottom, pagerGap;
    CidBox endText, endElapsed, endRemain, endSuffix, extend, forceEnd;
    CidBox markerWithRecord, markerAlone;
};

constexpr SizeRow kRows[] = {
    {{4, 4, 50, 16}, {57, 6, 50, 11}, 5, 8, -1, 20, 28, 22, 11, 118, 5, 128, 11, 121, 4, 3,
     8, 10, 8, 4, 16, 6, 15, 6, 4, 2,
     {16, 60, 210, 13}, {16, 78, 44, 13}, {60, 78, 34, 13}, {94, 78, 44, 13}, {140, 76, 57, 15}, {200, 76, 57, 15},
     {179, 103, 15, 15}, {248, 103, 15, 15}},
    {{5, 5, 55, 17}, {63, 7, 60, 12}, 5, 10, 56, 26, 36, 34, 12, 149, 5, 164, 12, 154, 5, 3,
     10, 10, 8, 3, 20, 8, 20, 8, 5, 3,
     {24, 80, 270, 16}, {24, 102, 46, 16}, {72, 102, 48, 16}, {108, 102, 54, 16}, {186, 99, 65, 18}, {255, 99, 65, 18},
     {234, 131, 18, 18}, {311, 131, 18, 18}},
    {{8, 8, 62, 20}, {75, 11, 65, 18}, 8, 10, 68, 31, 44, 43, 18, 183, 5, 205, 18, 194, 5, 5,
     10, 10, 13, 5, 22, 10, 28, 12, 8, 4,
     {28, 95, 340, 18}, {28, 125, 58, 18}, {88, 125, 46, 18}, {134, 125, 60, 18}, {251, 123, 80, 22}, {336, 123, 80, 22},
     {310, 161, 22, 22}, {395, 161, 22, 22}},
};

CidBox At(int x, int y, CidCell cell)
{
    return {x, y, cell.width, cell.height};
}

} // namespace

std::map<int, CidBox> LayoutCid(const CidLayoutInput &in)
{
    // Clamped because the value indexes kRows: -1 takes row 0 and 7 takes row 2.
    const int s = in.nSizeIndex < 0 ? 0 : (in.nSizeIndex > 2 ? 2 : in.nSizeIndex);
    const SizeRow &r = kRows[s];
    const int W = in.width, H = in.height;
    const auto cell = [&](CidPicture p) { return CidPictureCell(p, s); };
    std::map<int, CidBox> boxes;

    boxes[IDC_CID_BADGE] = r.badge;
    if (in.buttons.timeBox)
        boxes[IDC_CID_TIME] = r.time;
    const CidCell icon = cell(CidPicture::TitleIcon);
    boxes[IDC_CID_TITLE_ICON] = At((W - icon.width) / 2, 1, icon);
    const CidCell close = cell(CidPicture::Close);
    boxes[IDC_CID_CLOSE] = At(W - close.width - r.closeInset, r.closeInset, close);

    const int inset = 2 * r.marqueeX;
    // At size index 1 the line is at y 56, or at 36 with the call-end area; size index 0 without
    // that area puts it at the icon's height plus 25.
    const int marqueeY = in.callEndArea ? r.marqueeYCallEnd : (r.marqueeYNoIcon < 0 ? icon.height + 25 : r.marqueeYNoIcon);
    boxes[IDC_CID_MARQUEE] = {r.marqueeX, marqueeY, W - inset, r.marqueeH};
    // With the call-end area the company line would run into the end text: at size index 1 it
    // would span y 70 to 82, and endText starts at 80.
    if (!in.callEndArea)
        boxes[IDC_CID_COMPANY] = {r.marqueeX, marqueeY + r.companyGap, W - inset, r.companyH};

    if (in.buttons.normalState) {
        const CidCell c = cell(CidPicture::NormalState);
        boxes[IDC_CID_NORMAL_STATE] = At(W - c.width - r.closeInset, r.rowBottom - c.height, c);
    }
    if (in.buttons.record) {
        const CidCell c = cell(CidPicture::RecordStart);
        boxes[IDC_CID_RECORD] = At(W - c.width - r.recordInset, r.rowBottom - c.height, c);
    }
    boxes[IDC_CID_OWN_LINE] = {r.marqueeX, r.lineY, (W - inset) / 2, r.lineH};

    // The row runs leftwards from the address-book button.
    const CidCell rowCell = cell(CidPicture::Address);
    // x holds the left edge of the last button placed. A button that is off takes no step, so the
    // row closes up: with cells 30 wide, width 340 and size index 1, the address book is at 305
    // and the next button present at 272.
    int x = W - rowCell.width - r.addressInset;
    boxes[IDC_CID_ADDRESS] = At(x, r.rowTop, rowCell);
    if (in.buttons.recordHistory) {
        x -= rowCell.width + r.rowGap;
        boxes[IDC_CID_RECORD_HISTORY] = At(x, r.rowTop, rowCell);
    }
    if (in.buttons.message) {
        x -= rowCell.width + r.rowGap;
        boxes[IDC_CID_MESSAGE] = At(x, r.rowTop, rowCell);
    }
    if (in.buttons.call) {
        x -= rowCell.width + r.rowGap;
        boxes[IDC_CID_CALL] = At(x, r.rowTop, rowCell);
    }
    const int R = r.rowTop + rowCell.height;
    const int halfW = (W - inset) / 2;

    if (in.nCidKind == CIDKIND_CALL_RECV || in.nCidKind == CIDKIND_CALL_SEND) {
        boxes[IDC_CID_MEMO_COUNT] = {r.edge, R + r.memoCountGap, halfW, s == 0 ? 11 : (s == 1 ? 12 : 18)};
        const CidCell all = cell(CidPicture::AllMemo), memo = cell(CidPicture::Memo);
        // memoAllInset includes the gap between the two buttons: at size index 1, 8 less the gap
        // of 3 leaves the right one 5 from the edge.
        const int allX = W - all.width - memo.width - r.memoAllInset;
        const int buttonY = R + (s == 0 ? 5 : (s == 1 ? 7 : 8));
        boxes[IDC_CID_ALL_MEMO] = At(allX, buttonY, all);
        boxes[IDC_CID_MEMO_WRITE] = At(allX + all.width + r.memoPairGap, buttonY, memo);
        const int timeH = s == 0 ? 11 : (s == 1 ? 12 : 18);
        // Reads the count box's height back from the map, so the count must be placed before this;
        // operator[] would otherwise add an empty box and the time would move up.
        const CidBox time{r.edge, R + r.memoTimeGap + boxes[IDC_CID_MEMO_COUNT].height, halfW, timeH};
        boxes[IDC_CID_MEMO_TIME] = time;
        const int y = time.y + time.height + r.memoGap;
        // Left edge plus width comes to W - 1 at each size, and the text ends memoBottom above the
        // client's bottom.
        boxes[IDC_CID_MEMO] = {r.edge, y, W - (s == 0 ? 9 : 11), H - y - r.memoBottom};
        const CidCell prev = cell(CidPicture::Prev), next = cell(CidPicture::Next);
        const int prevX = W - prev.width - next.width - r.pagerInset;
        boxes[IDC_CID_PREV] = At(prevX, H - prev.height - r.pagerBottom, prev);
        boxes[IDC_CID_NEXT] = At(prevX + prev.width + r.pagerGap, H - prev.height - r.pagerBottom, next);
    } else if (in.nCidKind == CIDKIND_SMS || in.nCidKind == CIDKIND_MMS) {
        const CidCell details = cell(CidPicture::Details), allSms = cell(CidPicture::AllSms);
        const int timeH = s == 0 ? 11 : (s == 1 ? 12 : 18);
        const int insetTime = s == 0 ? 16 : (s == 1 ? 20 : 36);
        const int insetDetails = s == 0 ? 8 : (s == 1 ? 10 : 16);
        const int insetAll = s == 0 ? 4 : (s == 1 ? 5 : 8);
        const int buttonY = R + (s == 0 ? 5 : (s == 1 ? 7 : 8));
        boxes[IDC_CID_MEMO_TIME] = {s == 2 ? 10 : 8, R + (s == 0 ? 10 : 12),
                                    W - details.width - allSms.width - insetTime, timeH};
        boxes[IDC_CID_DETAILS] = At(W - details.width - allSms.width - insetDetails, buttonY, details);
        const CidBox all = At(W - allSms.width - insetAll, buttonY, allSms);
        boxes[IDC_CID_ALL_SMS] = all;
        const int gap = s == 0 ? 6 : (s == 1 ? 8 : 10);
        // y runs down the column: below the buttons, then for an MMS below its picture too, so the
        // text gets the height that is left.
        int y = all.y + all.height + gap;
        const int left = s == 0 ? 8 : 10;
        if (in.nCidKind == CIDKIND_MMS) {
            const CidBox mms = At(s == 0 ? 10 : 12, y, cell(CidPicture::Mms));
            boxes[IDC_CID_MMS] = mms;
            y = mms.y + mms.height + gap;
            boxes[IDC_CID_MEMO] = {left, y, W - (s == 0 ? 9 : 11), H - y - (s == 0 ? 4 : (s == 1 ? 5 : 8))};
        } else {
            boxes[IDC_CID_MEMO] = {left, y, W - (s == 0 ? 7 : 11), H - y - (s == 2 ? 8 : 5)};
        }
    } else if (in.nCidKind == CIDKIND_AIMEMO || in.nCidKind == CIDKIND_AIMEMO_SYNC) {
        const CidCell all = cell(CidPicture::AllMemo), check = cell(CidPicture::MemoCheck);
        // Both widths count even when one button is off, so the other keeps its place.
        const int allX = W - all.width - check.width - r.memoAllInset;
        const int buttonY = R + (s == 0 ? 5 : (s == 1 ? 7 : 8));
        if (in.buttons.allMemo)
            boxes[IDC_CID_ALL_MEMO] = At(allX, buttonY, all);
        if (in.buttons.memoCheck)
            boxes[IDC_CID_MEMO_CHECK] = At(allX + all.width + r.memoPairGap, buttonY, check);
    }

    if (in.callEndArea && (in.nCidKind == CIDKIND_CALL_RECV || in.nCidKind == CIDKIND_CALL_SEND)) {
        boxes[IDC_CID_END_TEXT] = r.endText;
        boxes[IDC_CID_END_ELAPSED] = r.endElapsed;
        boxes[IDC_CID_END_REMAIN] = r.endRemain;
        boxes[IDC_CID_END_SUFFIX] = r.endSuffix;
        boxes[IDC_CID_EXTEND] = r.extend;
        boxes[IDC_CID_FORCE_END] = r.forceEnd;
    }
    // The marker makes room for the record button: at size index 1 it sits at x 234 instead of
    // 311. recordButtonVisible decides this; buttons.record only gives the button its box.
    boxes[IDC_CID_MARKER] = in.recordButtonVisible ? r.markerWithRecord : r.markerAlone;
    return boxes;
}
