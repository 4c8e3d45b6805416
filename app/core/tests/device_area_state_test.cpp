/*
 * Checks three pieces of line and panel logic by their results: the show/hide state behind the
 * panel buttons, the decoding of command ids, and the Korean message texts. The panel rows run on
 * one object, so each expectation rests on the presses before it. The id rows and the texts are
 * independent calls.
 */
#include "DeviceAreaState.h"
#include "LineStateCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceAreaState, SamePanelTwiceHidesAndAnyPanelWhileHiddenShows)
{
    struct Step {
        int panel;
        bool relayout;
        bool shown;
        int mode;
        bool dialChecked;
        bool smsChecked;
    };
    const Step steps[] = {
        {1, true, true, 1, true, false},   // hidden -> dial pad shown
        {1, true, false, 1, false, false}, // same panel: hidden, its button no longer checked
        {2, true, true, 2, false, true},   // hidden: shown with the message panel
        {1, false, true, 1, true, false},  // shown: only the panel changes
        {3, false, true, 3, false, false}, // "none" while shown: panel changes only
        {3, true, false, 3, false, false}, // again: hidden
        {2, true, true, 2, false, true},   // the message panel opened by its button
        {2, true, false, 2, false, false}, // and closed by it: nothing checked
    };
    // The rows are one running history that starts hidden. Inserting or moving a row changes what
    // the later ones must expect.
    DeviceAreaState state;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step &s = steps[i];
        // True means the visibility flipped. Going from panel 2 to 1 while shown answers false, as
        // the area stays open.
        EXPECT_EQ(state.Apply(s.panel), s.relayout) << i;
        EXPECT_EQ(state.IsShown(), s.shown) << i;
        EXPECT_EQ(state.Mode(), s.mode) << i;
        // Hiding keeps the mode but clears the checks: after the second press of 1, Mode() is
        // still 1 and neither button is checked.
        EXPECT_EQ(state.IsDialPadChecked(), s.dialChecked) << i;
        EXPECT_EQ(state.IsSmsChecked(), s.smsChecked) << i;
    }
}

TEST(LineStateCommand, IdsCarryIndexAndState)
{
    struct Case {
        unsigned id;
        bool valid;
        int index;
        int state;
    };
    // Four states to a line, counted from 32816: 32821 is 5 above it, so 5 / 4 = 1 and 5 % 4 = 1.
    // 33000 gives 184 / 4 = 46 and is the last id accepted.
    const Case cases[] = {
        {32815, false, 0, 0}, {32816, true, 0, 0}, {32819, true, 0, 3},  {32821, true, 1, 1},
        {33000, true, 46, 0}, {33001, false, 0, 0}, {0, false, 0, 0},
    };
    for (const Case &c : cases) {
        const auto cmd = DecodeLineStateCommand(c.id);
        ASSERT_EQ(cmd.has_value(), c.valid) << c.id;
        // Rejected ids stop here, so the zeros in their rows are never compared.
        if (!cmd)
            continue;
        EXPECT_EQ(cmd->nLineIndex, c.index) << c.id;
        EXPECT_EQ(cmd->nState, c.state) << c.id;
    }
    EXPECT_TRUE(LineStateNeedsForwardNumber(1));
    EXPECT_TRUE(LineStateNeedsForwardNumber(2));
    EXPECT_FALSE(LineStateNeedsForwardNumber(0));
    EXPECT_FALSE(LineStateNeedsForwardNumber(3));
}

} // namespace

namespace {

TEST(LineStateCommand, TextsNameTheLineAndTheKnownDetail)
{
    EXPECT_EQ(LineStateForwardNumberText("02-1234-5678", ""),
              "02-1234-5678 전화번호의 착신전환 전화번호가 지정되지 않았습니다.\n\n통화설정 화면에서 착신전환 "
              "전화번호를 지정하십시오.");
    EXPECT_EQ(LineStateForwardNumberText("02-1234-5678", "0101"),
              "02-1234-5678 전화번호의 착신전환 전화번호의 자릿수(8자 이상)가 맞지 않습니다.\n착신전환 전화번호 = 0101");
    EXPECT_EQ(LineStateFailureText("02-1234-5678", -101, 4110),
              "02-1234-5678 전화의 통화상태 설정에 실패했습니다.\n\n에러번호 = -101 (4110)\n통화 상태 변경 권한 없음.");
    // A second code without a known text leaves the message ending at the line break.
    EXPECT_EQ(LineStateFailureText("x", -101, 777), "x 전화의 통화상태 설정에 실패했습니다.\n\n에러번호 = -101 (777)\n");
    EXPECT_NE(LineStateMismatchText("x", 3).find("'부재중 멘트' 설정이"), std::string::npos);
    EXPECT_NE(LineStateMismatchText("x", 1).find("현재 통화설정 상태를"), std::string::npos);
}

} // namespace
