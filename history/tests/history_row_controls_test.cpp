// The live-call record buttons, the focus after paging and the summary's
// place in a call row.
#include "list_focus.h"
#include "list_row_layout.h"
#include "record_control.h"

#include <gtest/gtest.h>

namespace {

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
        EXPECT_EQ(HitListRow(row, l, l.play.x + 5, l.play.y + 5), c.hit) << c.nFileState << " " << c.nRecordState;
    }
}

TEST(HistoryRecordButtons, ThePlayPlaceShowsThePictureOfTheRecordingOrOfTheLiveCall)
{
    struct Case {
        int nType, nFileState, nAiKind, nRecordState;
        RowButtonPicture picture;
    };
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
    for (const Case &c : {Case{"", 49}, Case{"진행중", 63}}) {
        ListRowView row;
        row.nType = QLISTITEM_TYPE_CALLLOG;
        row.strContentText = "배송 문의";
        row.strProgressText = c.progress;
        const ListRowLayout l = LayoutListRow(row, 500);
        EXPECT_EQ(l.content.x, 100);
        EXPECT_EQ(l.content.y, c.nTop);
        EXPECT_EQ(l.summaryLabel.x, 48);
        EXPECT_EQ(l.summaryLabel.w, 52);
        EXPECT_EQ(l.summaryLabel.y, c.nTop);
        // Band from x 40 to 378, 2 px around the text's height.
        EXPECT_EQ(l.summaryBand.x, 40);
        EXPECT_EQ(l.summaryBand.x + l.summaryBand.w, 378);
        EXPECT_EQ(l.summaryBand.y, c.nTop - 2);
        EXPECT_EQ(l.summaryBand.h, l.content.h + 4);
    }
    ListRowView plain;
    plain.nType = QLISTITEM_TYPE_CALLLOG;
    EXPECT_EQ(LayoutListRow(plain, 500).summaryBand.w, 0);
}

} // namespace
