// The live-call record buttons, the focus after paging and the summary's
// place in a call row.
#include "list_focus.h"
#include "list_row_layout.h"
#include "record_control.h"

#include <gtest/gtest.h>

namespace {

// A start acts only from state 0 and a stop only from state 1, so a press made in state -1 or 2
// does nothing. The second half maps the answer code to the state for the list row, the state for
// the popup and the message box text.
TEST(HistoryRecordButtons, APressActsOnlyFromItsOwnStateAndTheAnswerSetsRowPopupAndBox)
{
    EXPECT_TRUE(RecordPressActs(true, 0));
    EXPECT_TRUE(RecordPressActs(false, 1));
    for (const int state : {-1, 1, 2})
        EXPECT_FALSE(RecordPressActs(true, state)) << state;
    for (const int state : {-1, 0, 2})
        EXPECT_FALSE(RecordPressActs(false, state)) << state;

    const std::string capacity = "저장 가능한 레코딩 건수가 부족합니다.\n저장 건수 확보 후 이용하시기 바랍니다.";
    struct Case {
        bool bStart;
        int nResult;
        int nList, nPopup;
        std::string box;
    };
    // Code 200 sets both states to 1 after a start or 0 after a stop, with no box. Code 4004 gives
    // the same capacity text for both presses, but the popup gets 2 only after a start and -1
    // after a stop. Other codes, negative ones too, leave -1 in both and are printed at the end of
    // the failure text.
    const Case cases[] = {
        {true, 200, 1, 1, ""},
        {false, 200, 0, 0, ""},
        {true, 4004, 2, 2, capacity},
        {false, 4004, 2, -1, capacity},
        {true, 500, -1, -1, "레코딩 시작에 실패했습니다.\n\n에러번호 = 500"},
        {false, -1, -1, -1, "레코딩 종료에 실패했습니다.\n\n에러번호 = -1"},
    };
    for (const Case &c : cases) {
        const RecordPressOutcome out = RecordPressResult(c.bStart, c.nResult);
        EXPECT_EQ(out.nListState, c.nList) << c.bStart << " " << c.nResult;
        EXPECT_EQ(out.nPopupState, c.nPopup) << c.bStart << " " << c.nResult;
        EXPECT_EQ(out.strBox, c.box) << c.bStart << " " << c.nResult;
    }
}

// The recording's file state is looked at first: with 0 or 1 the place answers as Play whatever
// the record state is. Only with file state -1 does the record state count, and then 0 and 1 give
// Record while 2 and -1 fall through to the row's body.
TEST(HistoryRecordButtons, OnlyALiveCallWithoutRecordingTakesARecordPressAtThePlayPlace)
{
    struct Case {
        int nFileState, nRecordState;
        RowHit hit;
    };
    const Case cases[] = {
        {-1, 0, RowHit::Record}, {-1, 1, RowHit::Record}, {-1, 2, RowHit::Body},
        {-1, -1, RowHit::Body},  {1, 0, RowHit::Play},    {0, 1, RowHit::Play},
    };
    for (const Case &c : cases) {
        ListRowView row;
        row.nType = QLISTITEM_TYPE_CALLLOG;
        row.nRecordFileState = c.nFileState;
        row.nRecordState = c.nRecordState;
        const ListRowLayout l = LayoutListRow(row, 500);
        // The point lies 5 px inside the play rectangle of the layout itself, so this checks the
        // choice of action and not the position.
        EXPECT_EQ(HitListRow(row, l, l.play.x + 5, l.play.y + 5), c.hit) << c.nFileState << " " << c.nRecordState;
    }
}

// Same order of choice as for the hit. File state 1 picks by AI kind (0, 1, 2 give 578, 791, 790);
// file state 0 gives 579 even with an AI kind or a record state of 1; file state -1 leaves it to
// the record state.
TEST(HistoryRecordButtons, ThePlayPlaceShowsThePictureOfTheRecordingOrOfTheLiveCall)
{
    struct Case {
        int nType, nFileState, nAiKind, nRecordState;
        RowButtonPicture picture;
    };
    // Record states 0 and 2 share picture 780 and differ only in the flag, so the flag has to be
    // compared along with the number. A message row gets picture 0 even with file state 1.
    const Case cases[] = {
        {QLISTITEM_TYPE_CALLLOG, 1, 0, -1, {578, false}}, {QLISTITEM_TYPE_CALLLOG, 1, 1, -1, {791, false}},
        {QLISTITEM_TYPE_CALLLOG, 1, 2, -1, {790, false}}, {QLISTITEM_TYPE_CALLLOG, 0, 1, -1, {579, false}},
        {QLISTITEM_TYPE_CALLLOG, 0, 0, 1, {579, false}},  {QLISTITEM_TYPE_CALLLOG, -1, 0, 0, {780, false}},
        {QLISTITEM_TYPE_CALLLOG, -1, 0, 1, {781, false}}, {QLISTITEM_TYPE_CALLLOG, -1, 0, 2, {780, true}},
        {QLISTITEM_TYPE_CALLLOG, -1, 0, -1, {0, false}},  {QLISTITEM_TYPE_SMSLOG, 1, 0, 0, {0, false}},
    };
    for (const Case &c : cases) {
        ListRowView row;
        row.nType = c.nType;
        row.nRecordFileState = c.nFileState;
        row.nAiKind = c.nAiKind;
        row.nRecordState = c.nRecordState;
        EXPECT_EQ(RowPlayPicture(row), c.picture) << c.nType << " " << c.nFileState << " " << c.nAiKind << " "
                                                  << c.nRecordState;
    }
}

// The row type, the request and the row count must all agree: a to-do list refuses the focus even
// when asked with five rows, and a call list refuses it when empty.
TEST(HistoryListFocus, CallMessageAndMemoListsTakeTheFocusOnlyWhenAskedAndNotEmpty)
{
    struct Case {
        int nType;
        bool bFocus;
        int nRows;
        bool bTakes;
    };
    const Case cases[] = {
        {QLISTITEM_TYPE_CALLLOG, true, 3, true},   {QLISTITEM_TYPE_SMSLOG, true, 1, true},
        {QLISTITEM_TYPE_CALLMEMO, true, 1, true},  {QLISTITEM_TYPE_TODOMEMO, true, 5, false},
        {QLISTITEM_TYPE_CALLLOG, false, 3, false}, {QLISTITEM_TYPE_CALLLOG, true, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListTakesFocus(c.nType, c.bFocus, c.nRows), c.bTakes) << c.nType << " " << c.bFocus << " " << c.nRows;
}

TEST(HistoryRowSummary, TheSummaryLabelAndBandStandWhereTheRowPutsThemAndMoveDownUnderAProgressText)
{
    struct Case {
        std::string progress;
        int nTop;
    };
    // A progress text pushes the summary down by 14 px, from 49 to 63; the label and the band have
    // to move with it.
    for (const Case &c : {Case{"", 49}, Case{"진행중", 63}}) {
        ListRowView row;
        row.nType = QLISTITEM_TYPE_CALLLOG;
        row.strContentText = "배송 문의";
        row.strProgressText = c.progress;
        const ListRowLayout l = LayoutListRow(row, 500);
        EXPECT_EQ(l.content.x, 100);
        EXPECT_EQ(l.content.y, c.nTop);
        EXPECT_EQ(l.summaryLabel.x, 48);
        // The label ends exactly where the text starts: 48 + 52 = 100.
        EXPECT_EQ(l.summaryLabel.w, 52);
        EXPECT_EQ(l.summaryLabel.y, c.nTop);
        // Band from x 40 to 378, 2 px around the text's height.
        EXPECT_EQ(l.summaryBand.x, 40);
        EXPECT_EQ(l.summaryBand.x + l.summaryBand.w, 378);
        EXPECT_EQ(l.summaryBand.y, c.nTop - 2);
        EXPECT_EQ(l.summaryBand.h, l.content.h + 4);
    }
    // Without a summary text the band must have no width, or an empty stripe would be drawn.
    ListRowView plain;
    plain.nType = QLISTITEM_TYPE_CALLLOG;
    EXPECT_EQ(LayoutListRow(plain, 500).summaryBand.w, 0);
}

} // namespace

namespace {

// A memo row's delete and edit buttons stand at its right edge, one over
// the other; a message row's buttons under its time (edit and cancel in
// the conversation button's place for a reserved message, the reuse button
// left of it for a failed one) and its picture mark under the peer.
TEST(HistoryRowButtons, EachButtonIsHitWhereTheRowPlacesItAndShowsItsPicture)
{
    // The row's width. The buttons keep their distance from the right edge, so their points below
    // are written relative to it.
    constexpr int cx = 500;
    ListRowView memo;
    memo.nType = QLISTITEM_TYPE_CALLMEMO;
    // A memo row brings its own picture numbers: the first belongs to the delete button and the
    // second to the edit button.
    memo.nImageSub0Bitmap = 221;
    memo.nImageSub1Bitmap = 222;
    memo.nImageSub2Bitmap = 223;
    memo.strContentText = "[배송] 내일 오전 재통화";
    ListRowView sms;
    sms.nType = QLISTITEM_TYPE_SMSLOG;
    sms.nSmsKind = 2;
    // Both are copies of the plain message row, so the kind (6 reserved, 5 failed) and the picture
    // flag are all that can change the buttons.
    ListRowView reserved = sms;
    reserved.nSmsKind = 6;
    ListRowView failed = sms;
    failed.nSmsKind = 5;
    failed.bHasPictures = true;
    struct Case {
        const char *name;
        const ListRowView *row;
        int x, y;
        RowHit hit;
        unsigned nBitmap; // the picture at that point; 0 none
    };
    // Many points sit on the edges of a button. The delete button is hit from cx - 20, 35 to cx -
    // 8, 47, which is 13 px each way with both ends inside; cx - 21 is already the body. The
    // detail button runs from cx - 71 to cx - 6, 66 px, and y 38 is the first line below it.
    const Case cases[] = {
        {"memo delete", &memo, cx - 20, 35, RowHit::MemoDelete, 221},
        {"memo delete corner", &memo, cx - 8, 47, RowHit::MemoDelete, 221},
        {"memo edit", &memo, cx - 14, 57, RowHit::MemoEdit, 222},
        {"memo between", &memo, cx - 14, 49, RowHit::Body, 0},
        {"memo left of delete", &memo, cx - 21, 40, RowHit::Body, 0},
        {"memo text", &memo, 60, 50, RowHit::Body, 0},
        {"sms detail", &sms, cx - 71, 24, RowHit::Detail, 608},
        {"sms detail end", &sms, cx - 6, 37, RowHit::Detail, 608},
        {"sms below detail", &sms, cx - 40, 38, RowHit::Body, 0},
        {"sms no resend", &sms, cx - 100, 30, RowHit::Body, 0},
        {"sms no picture mark", &sms, 60, 50, RowHit::Body, 0},
        {"reserved edit", &reserved, cx - 60, 30, RowHit::ReserveEdit, 775},
        {"reserved cancel", &reserved, cx - 20, 30, RowHit::ReserveCancel, 774},
        {"reserved gap", &reserved, cx - 38, 30, RowHit::Body, 0},
        {"failed resend", &failed, cx - 100, 30, RowHit::Resend, 922},
        {"failed detail", &failed, cx - 30, 30, RowHit::Detail, 608},
        {"picture mark", &failed, 70, 50, RowHit::Detail, 612},
    };
    for (const Case &c : cases) {
        const ListRowLayout l = LayoutListRow(*c.row, cx);
        EXPECT_EQ(HitListRow(*c.row, l, c.x, c.y), c.hit) << c.name;
        // Hit testing and drawing are asked separately for the same point, so a button drawn in
        // one place and pressed in another shows up here. 0 stays when no button covers the point.
        unsigned nBitmap = 0;
        for (const RowButton &button : RowButtons(*c.row, l))
            if (button.rect.Contains(c.x, c.y))
                nBitmap = button.nBitmap;
        EXPECT_EQ(nBitmap, c.nBitmap) << c.name;
    }
}

TEST(HistoryRowButtons, ButtonsHaveThePicturesSizesAndNoTextRunsUnderThem)
{
    // Narrower than in the test above, so texts and buttons come closer together.
    constexpr int cx = 420;
    ListRowView memo;
    memo.nType = QLISTITEM_TYPE_CALLMEMO;
    memo.nImageSub0Bitmap = 221;
    memo.nImageSub1Bitmap = 222;
    memo.nImageSub2Bitmap = 223;
    memo.nCallClass = 3;
    memo.strProgressText = "진행중";
    const ListRowLayout m = LayoutListRow(memo, cx);
    const std::vector<RowButton> memoButtons = RowButtons(memo, m);
    // 1104 has no place: two buttons, 13 x 13.
    ASSERT_EQ(memoButtons.size(), 2u);
    for (const RowButton &b : memoButtons) {
        EXPECT_EQ(b.rect.w, 13);
        EXPECT_EQ(b.rect.h, 13);
        EXPECT_LE(b.rect.y + b.rect.h, m.nHeight);
        // The memo text keeps at least 3 px clear of each button.
        EXPECT_LE(m.content.x + m.content.w, b.rect.x - 3);
    }
    // With a class and a progress text set, the class stands on a line of its own at y 6, above
    // the time, icon and peer.
    EXPECT_EQ(m.icon.y, 25);
    EXPECT_EQ(m.peer.y, 26);
    EXPECT_EQ(m.time.y, 20);
    EXPECT_EQ(m.content.y, 46);
    EXPECT_EQ(m.classText.y, 6);
    EXPECT_EQ(m.classMark.w, 10);
    // Measured from the right edge: x 376 in a row 420 wide.
    EXPECT_EQ(m.progress.x, cx - 44);

    ListRowView sms;
    sms.nType = QLISTITEM_TYPE_SMSLOG;
    sms.nSmsKind = 5;
    sms.bHasPictures = true;
    sms.strPeerText = "홍길동\r\n(010-1234-5678)";
    const ListRowLayout s = LayoutListRow(sms, cx);
    const std::vector<RowButton> smsButtons = RowButtons(sms, s);
    // A failed message with pictures has the most to place: resend, detail and the picture mark.
    ASSERT_EQ(smsButtons.size(), 3u);
    for (const RowButton &b : smsButtons) {
        // Sizes by picture: 608 is 66 x 14, 922 is 47 x 14 and 612 is 62 x 20.
        const int w = b.nBitmap == 608 ? 66 : b.nBitmap == 922 ? 47 : 62;
        EXPECT_EQ(b.rect.w, w) << b.nBitmap;
        EXPECT_EQ(b.rect.h, b.nBitmap == 612 ? 20 : 14) << b.nBitmap;
        // The peer's text ends before the buttons under the time begin.
        if (b.nBitmap != 612) {
            EXPECT_LE(s.peer.x + s.peer.w, b.rect.x) << b.nBitmap;
        }
    }
    // With pictures the text starts under the mark.
    EXPECT_EQ(s.content.y, 63);
    // Ties the text to the mark itself, so moving the mark without the text fails even if the
    // fixed number above is adjusted.
    EXPECT_GE(s.content.y, s.pictures.y + s.pictures.h);

    // Calls and to-dos have none of these buttons.
    for (const int nType : {QLISTITEM_TYPE_CALLLOG, QLISTITEM_TYPE_TODOMEMO}) {
        // The copy keeps the memo's three pictures and also gets a reserved kind and the picture
        // flag, so the row type alone has to keep the buttons away.
        ListRowView other = memo;
        other.nType = nType;
        other.nSmsKind = 6;
        other.bHasPictures = true;
        EXPECT_TRUE(RowButtons(other, LayoutListRow(other, cx)).empty()) << nType;
    }
}

} // namespace
