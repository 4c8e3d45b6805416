// The decisions of the check list, the flat header, the radio list, the
// sliding text, the side-bar menu and the image combo box, without a display.
#include "check_list_rules.h"
#include "flat_header_model.h"
#include "image_combo_layout.h"
#include "radio_list_model.h"
#include "side_bar_menu_layout.h"
#include "slide_text_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A click is given as row, column, x within the list and the shift state; a plan as whether to
// toggle the clicked row, the first and last row of the range to check, and the row to remember.
// -1 stands for no row or no range.
TEST(CheckListRules, ClicksToggleAndShiftChecksARange)
{
    struct Case {
        const char *what;
        CheckClick click;
        long remembered;
        CheckClickPlan expected;
    };
    // Ten rows make 9 the last index, which is where a range ends when the click hits no row.
    const long rows = 10;
    // In column 0 the border lies between x 14 and 15: up to 14 the list turns the check box
    // itself, so toggling here too would undo it. The range is ordered whichever way the click
    // went: from 6 to a click on 1 gives 1 to 6. The remembered row becomes the clicked one in
    // each case, and -1 when no row was hit.
    const Case cases[] = {
        {"a cell of a row toggles it", {3, 2, 200, false}, -1, {true, -1, -1, 3}},
        {"the first column beyond the check box toggles", {3, 0, 15, false}, -1, {true, -1, -1, 3}},
        {"the check box itself is left to the list", {3, 0, 14, false}, -1, {false, -1, -1, 3}},
        {"shift below the remembered row", {7, 1, 100, true}, 2, {true, 2, 7, 7}},
        {"shift above the remembered row", {1, 1, 100, true}, 6, {true, 1, 6, 1}},
        {"the first shift-click has no range", {4, 1, 100, true}, -1, {true, -1, -1, 4}},
        {"shift on no row checks from the remembered row to the last", {-1, 0, 100, true}, 4, {false, 4, 9, -1}},
        {"a plain click on no row forgets the row", {-1, 0, 100, false}, 4, {false, -1, -1, -1}},
        {"shift on no row with nothing remembered", {-1, 0, 100, true}, -1, {false, -1, -1, -1}},
    };
    // The fields are compared one by one, so a failure names both the case and the part of the
    // plan that differs.
    for (const Case &c : cases) {
        const CheckClickPlan plan = PlanCheckClick(c.click, c.remembered, rows);
        EXPECT_EQ(plan.toggleRow, c.expected.toggleRow) << c.what;
        EXPECT_EQ(plan.rangeFrom, c.expected.rangeFrom) << c.what;
        EXPECT_EQ(plan.rangeTo, c.expected.rangeTo) << c.what;
        EXPECT_EQ(plan.remembered, c.expected.remembered) << c.what;
    }
}

TEST(CheckListRules, CtrlAChecksOnlyAFilledList)
{
    // Both conditions and at least one row are needed; each of the other lines takes away one of
    // the three.
    EXPECT_TRUE(ChecksAllRows(true, true, 3));
    EXPECT_FALSE(ChecksAllRows(true, true, 0));
    EXPECT_FALSE(ChecksAllRows(true, false, 3));
    EXPECT_FALSE(ChecksAllRows(false, true, 3));
}

TEST(CheckListRules, ATitleIsFreedFromTheOtherColumns)
{
    // Two columns bear the same title on purpose, so that the cases can tell freeing the first
    // bearer from freeing them all.
    const std::vector<std::string> titles{"", "이름", "전화", "메모", "전화"};
    struct Case {
        const char *what;
        size_t column;
        std::string title;
        std::vector<std::string> expected;
    };
    // The chosen column takes the title and every other bearer falls back to kNoFieldTitle. Giving
    // column 2 the title of column 3 frees column 3, while the duplicate of its old title in
    // column 4 stays as it was.
    const Case cases[] = {
        {"borne by another column", 2, "메모", {"", "이름", "메모", kNoFieldTitle, "전화"}},
        {"borne twice elsewhere", 1, "전화", {"", "전화", kNoFieldTitle, "메모", kNoFieldTitle}},
        {"borne by none", 2, "회사", {"", "이름", "회사", "메모", "전화"}},
        {"case matters", 2, "MEMO", {"", "이름", "MEMO", "메모", "전화"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AssignColumnTitle(titles, c.column, c.title), c.expected) << c.what;
    // Titles longer than the buffer compare by what the buffer holds.
    const std::string longA = std::string(255, 'a') + "X";
    // The two texts differ only in the 256th byte, just past the 255 that are compared.
    const std::string longB = std::string(255, 'a') + "Y";
    // Column 0 counts as bearing the same title and is freed, yet column 1 receives the full text
    // and not the shortened one.
    EXPECT_EQ(AssignColumnTitle({longA, "b"}, 1, longB), (std::vector<std::string>{kNoFieldTitle, longB}));
    // The Korean syllable takes three bytes in UTF-8, and only one of them would fit after 254.
    // The cut goes back to the last whole character, so the result is 254 bytes long and still
    // valid text.
    EXPECT_EQ(ReadableColumnTitle(std::string(254, 'a') + "가"), std::string(254, 'a')) << "a character is never split";
}

TEST(FlatHeaderModel, HitTestsFindItemsAndDividers)
{
    // The right edges of these items lie at 50, 130 and 170.
    const std::vector<int> widths{50, 80, 40};
    struct Case {
        int x, y;
        HeaderHit expected;
    };
    // A divider can be caught from 4 pixels before the edge to 4 pixels after it, and it belongs
    // to the item on its left. So x 54 is still the divider of item 0 although item 1 starts at
    // 50, and 55 is plain item 1. With a height of 21, y 21 is already outside.
    const Case cases[] = {
        {10, 5, {0, false}},  {46, 5, {0, true}},  {50, 5, {0, true}},   {54, 5, {0, true}}, {55, 5, {1, false}},
        {129, 5, {1, true}},  {150, 5, {2, false}}, {170, 5, {2, true}}, {175, 5, {-1, false}},
        {300, 5, {-1, false}}, {10, 21, {-1, false}}, {10, -1, {-1, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HitTestHeader(widths, c.x, c.y, 21), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(HitTestHeader({}, 5, 5, 21), HeaderHit{}) << "an empty header hits nothing";
}

TEST(FlatHeaderModel, ItemPiecesFollowTheAlignment)
{
    using namespace HeaderFormat;
    // The spacing is 6 pixels at each side, and the same 6 pixels separate an image or bitmap from
    // the title.
    const HeaderRect r{6, 0, 94, 21}; // an item 0..100 narrowed by the spacing
    struct Case {
        const char *what;
        HeaderItemLook look;
        bool hasTitle;
        HeaderItemPlaces expected;
    };
    // An image 16 wide moves the title to 6 + 16 + 6 = 28 and stands at y (21 - 10) / 2 = 5. A
    // bitmap 8 wide at the right starts at 94 - 8 = 86, and the title ends 6 before it, at 80. At
    // the left of a right-aligned item it moves the title to 6 + 8 + 6 = 20. An image that is
    // asked for but missing also drops the bitmap and the title.
    const Case cases[] = {
        {"left title is centred", {String | Left}, true, {false, 0, 0, 0, false, 0, 0, true, {6, 0, 94, 21}, false}},
        {"centre title", {String | Center}, true, {false, 0, 0, 0, false, 0, 0, true, {6, 0, 94, 21}, false}},
        {"right title at the right", {String | Right}, true, {false, 0, 0, 0, false, 0, 0, true, {6, 0, 94, 21}, true}},
        {"image then title", {String | Image, true, 16, 10}, true, {true, 6, 5, 16, false, 0, 0, true, {28, 0, 94, 21}, false}},
        {"an image asked for but missing draws nothing more", {String | Image | Bitmap, false, 16, 10, 8, 8}, true, {}},
        {"bitmap at the right of a left item", {String | Bitmap, false, 0, 0, 8, 6}, true,
         {false, 0, 0, 0, true, 86, 7, true, {6, 0, 80, 21}, false}},
        {"right item: bitmap at the left", {String | Right | Bitmap, false, 0, 0, 8, 6}, true,
         {false, 0, 0, 0, true, 6, 7, true, {20, 0, 94, 21}, true}},
        {"right item: bitmap on the right", {String | Right | Bitmap | BitmapOnRight, false, 0, 0, 8, 6}, true,
         {false, 0, 0, 0, true, 86, 7, true, {6, 0, 80, 21}, true}},
        {"no title text", {String}, false, {}},
        {"title without the string format", {Left}, true, {}},
        {"fourth alignment: background only", {String | 3}, true, {}},
    };
    // Positions are compared just for the pieces that are drawn; for the others the numbers carry
    // no meaning.
    for (const Case &c : cases) {
        const HeaderItemPlaces p = PlaceHeaderItem(r, c.look, c.hasTitle);
        EXPECT_EQ(p.drawImage, c.expected.drawImage) << c.what;
        if (p.drawImage) {
            EXPECT_EQ(p.imageX, c.expected.imageX) << c.what;
            EXPECT_EQ(p.imageY, c.expected.imageY) << c.what;
            EXPECT_EQ(p.imageDrawWidth, c.expected.imageDrawWidth) << c.what;
        }
        EXPECT_EQ(p.drawBitmap, c.expected.drawBitmap) << c.what;
        if (p.drawBitmap) {
            EXPECT_EQ(p.bitmapX, c.expected.bitmapX) << c.what;
            EXPECT_EQ(p.bitmapY, c.expected.bitmapY) << c.what;
        }
        EXPECT_EQ(p.drawTitle, c.expected.drawTitle) << c.what;
        if (p.drawTitle) {
            EXPECT_EQ(p.titleRect, c.expected.titleRect) << c.what;
            EXPECT_EQ(p.titleAtRight, c.expected.titleAtRight) << c.what;
        }
    }
    // A bitmap wider than the item is left out.
    EXPECT_FALSE(PlaceHeaderItem({0, 0, 5, 21}, {String | Bitmap, false, 0, 0, 8, 6}, true).drawBitmap);
}

TEST(FlatHeaderModel, BackgroundCapsDividersAndTitles)
{
    // The item's rectangle gets its 6 pixels of spacing back and one more on each side: 6 - 7 = -1
    // and 94 + 7 = 101. The caps are 36 wide, so the right one starts at 101 - 36 = 65 and the
    // stretched middle fills 35 to 65.
    const HeaderBackgroundPlaces b = PlaceHeaderBackground({6, 0, 94, 21}, 36, 36);
    EXPECT_EQ(b.outer, (HeaderRect{-1, -1, 101, 22}));
    EXPECT_EQ(b.leftCapX, -1);
    EXPECT_EQ(b.rightCapX, 65);
    EXPECT_EQ(b.middleX, 35);
    EXPECT_EQ(b.middleWidth, 30);
    // The outer width is 38 here, less than the two caps of 72 together. The middle would come out
    // negative and is held at 0.
    EXPECT_EQ(PlaceHeaderBackground({6, 0, 30, 21}, 36, 36).middleWidth, 0) << "a narrow item stretches nothing";

    // The arguments are the item's place, the number of items and whether background bitmaps are
    // in use.
    EXPECT_TRUE(HeaderDrawsDivider(0, 3, false));
    EXPECT_FALSE(HeaderDrawsDivider(2, 3, false)) << "none after the last item";
    EXPECT_FALSE(HeaderDrawsDivider(0, 3, true)) << "none over bitmaps";

    // A title is cut at 79 counted bytes, and a plain letter counts as one.
    EXPECT_EQ(CutHeaderTitle(std::string(100, 'x')), std::string(79, 'x'));
    std::string korean;
    for (int i = 0; i < 90; ++i)
        korean += "가";
    // Each syllable counts two, so 39 of them make 78 and the 40th would exceed 79. The result is
    // measured in UTF-8, where each takes three bytes: 39 * 3 = 117.
    EXPECT_EQ(CutHeaderTitle(korean).size(), 39u * 3) << "a syllable counts two bytes and is never split";
    EXPECT_EQ(CutHeaderTitle("이름"), "이름");
}

TEST(FlatHeaderModel, DraggingFindsTheDropOrderAndMovesTheColumn)
{
    // Items of width 100 in display order; the dragged one shows at order 0.
    struct Case {
        const char *what;
        int hit, x, draggedOrder, expected;
    };
    // The middle of an item decides between the place before it and the place after it. For a
    // dragged item at order 0 the places 0 and 1 both mean that it stays, so they give -1. The
    // last case drags the item at order 2, for which place 0 is a real move.
    const Case cases[] = {
        {"left half of item 2", 2, 220, 0, 2},
        {"right half of item 2", 2, 280, 0, 3},
        {"own right divider", 1, 120, 0, -1},
        {"own item, left half", 0, 20, 0, -1},
        {"own item, right half", 0, 80, 0, -1},
        {"left half of the item after it", 1, 130, 0, -1},
        {"no item", -1, 500, 0, -1},
        {"left of a later dragged item", 0, 20, 2, 0},
    };
    for (const Case &c : cases) {
        const int left = c.hit * 100;
        EXPECT_EQ(DropOrderCandidate(c.hit, c.x, left, left + 100, c.draggedOrder), c.expected) << c.what;
    }
    // The drop order counts places before the item is taken out. Moving item 0 to order 3 puts it
    // in front of item 3, so it ends up third and not fourth.
    EXPECT_EQ(MoveToDropOrder({0, 1, 2, 3}, 0, 3), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(MoveToDropOrder({0, 1, 2, 3}, 3, 0), (std::vector<int>{3, 0, 1, 2}));
    // Order 4, one past the last index, means the end of the row; -1 leaves the order as it is.
    EXPECT_EQ(MoveToDropOrder({0, 1, 2, 3}, 1, 4), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(MoveToDropOrder({0, 1, 2, 3}, 1, -1), (std::vector<int>{0, 1, 2, 3}));

    const std::vector<HeaderRect> rects{{0, 0, 100, 21}, {100, 0, 180, 21}, {180, 0, 220, 21}};
    // Between two items the divider is the last pixel column of the left one, 100 - 1 = 99. After
    // the last item it is the right edge itself, 220.
    EXPECT_EQ(DropMarkerDividerX(rects, 1), 99);
    EXPECT_EQ(DropMarkerDividerX(rects, 3), 220);
    // The marker reaches 6 pixels to each side of the divider and 10 above and below the header:
    // 99 - 6 = 93 and 21 + 10 = 31.
    EXPECT_EQ(DropMarkerRect(99, 21), (HeaderRect{93, -10, 105, 31}));
    EXPECT_TRUE(ShowsDropMarker(0, 3));
    // Orders from 0 up to the number of items plus one show the marker, so 4 is the largest for
    // three items.
    EXPECT_TRUE(ShowsDropMarker(4, 3));
    EXPECT_FALSE(ShowsDropMarker(5, 3));
    EXPECT_FALSE(ShowsDropMarker(-1, 3));
    // The pointer may move up to 4 pixels in each direction before a press becomes a drag; 5 in
    // one direction is enough.
    EXPECT_FALSE(LeftDragRect(10, 10, 14, 14, 4, 4));
    EXPECT_TRUE(LeftDragRect(10, 10, 15, 10, 4, 4));
}

TEST(RadioListModel, RowsWrapByWholeLinesAndClampTheColumn)
{
    const std::vector<RadioTextExtent> extents{{100, 12}, {300, 12}, {0, 12}};
    // The layout writes into places supplied by the caller, so there has to be one for each text.
    std::vector<RadioRowPlace> rows(extents.size());
    // Client 200 wide: the text column is 160; 300 pixels take two lines.
    const int content = LayoutRadioRows(extents, 200, 0, rows);
    // The button is 20 by 20 at the left margin of 10, and the text starts at x 30 and 3 pixels
    // below the button's top.
    EXPECT_EQ(rows[0], (RadioRowPlace{10, 10, 20, 20, 30, 13, 160, 12}));
    // 300 pixels in a column of 160 need two lines, so the text is 2 * 12 = 24 high.
    EXPECT_EQ(rows[1], (RadioRowPlace{10, 35, 20, 20, 30, 38, 160, 24}));
    // The row before is 24 high plus 5 of space, so this one starts at 35 + 29 = 64. An empty text
    // has no lines and a height of 0, but its row keeps the height of the button.
    EXPECT_EQ(rows[2], (RadioRowPlace{10, 64, 20, 20, 30, 67, 160, 0}));
    // The top margin, then each row with its space: 20 + 5, 24 + 5 and 20 + 5, together 89.
    EXPECT_EQ(content, 10 + 25 + 29 + 25);
    LayoutRadioRows(extents, 200, 30, rows);
    EXPECT_EQ(rows[0].buttonY, -20) << "the scroll position shifts the rows up";

    struct Case {
        int clientWidth, textWidth, column, lines;
    };
    // The column is the client width less 40, but at least 1. One pixel more than the column
    // starts another line: 160 gives one and 161 gives two.
    const Case cases[] = {
        {200, 160, 160, 1}, {200, 161, 160, 2}, {40, 50, 1, 50}, {10, 3, 1, 3}, {0, 0, 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RadioTextColumnWidth(c.clientWidth), c.column) << c.clientWidth;
        EXPECT_EQ(RadioLineCount(c.textWidth, RadioTextColumnWidth(c.clientWidth)), c.lines) << c.clientWidth;
    }
}

TEST(RadioListModel, WheelAndBarScrollWithinTheirRanges)
{
    struct Case {
        const char *what;
        int pos;
        bool forward;
        int expected;
    };
    // Content 400 in a window 150 high: the wheel stops at 250.
    const Case wheel[] = {
        {"down", 0, false, 20}, {"up at the top", 0, true, 0}, {"up", 100, true, 80}, {"down at the end", 240, false, 250},
    };
    // Each notch moves 20 pixels. From 240 it would reach 260, but the content of 400 less the
    // window of 150 ends at 250.
    for (const Case &c : wheel)
        EXPECT_EQ(RadioWheelScroll(c.pos, c.forward, 400, 150), c.expected) << c.what;
    // The end would lie at 100 - 150 = -50, so the position is held at 0.
    EXPECT_EQ(RadioWheelScroll(0, false, 100, 150), 0) << "content that fits never scrolls";

    using R = RadioScrollRequest;
    struct BarCase {
        R request;
        int pos, thumb, expected;
    };
    // A line is 20 pixels and a page 100, while the thumb sets its position directly. The bar's
    // limit is the content height less one, 399, and not the 250 of the wheel. An unknown request
    // leaves the position alone.
    const BarCase bar[] = {
        {R::LineDown, 0, 0, 20},  {R::LineUp, 10, 0, 0},     {R::PageDown, 0, 0, 100}, {R::PageUp, 150, 0, 50},
        {R::ThumbTrack, 0, 260, 260}, {R::ThumbTrack, 0, 900, 399}, {R::LineDown, 390, 0, 399}, {R::Other, 42, 0, 42},
    };
    for (const BarCase &c : bar)
        EXPECT_EQ(RadioBarScroll(c.pos, c.request, c.thumb, 400), c.expected) << static_cast<int>(c.request);
    EXPECT_TRUE(RadioNeedsScrollBar(400, 150));
    // Content exactly as high as the window still fits.
    EXPECT_FALSE(RadioNeedsScrollBar(150, 150));
}

TEST(RadioListModel, EveryItemsButtonSelectsAndOutOfRangeClears)
{
    RadioSelection sel;
    int index = 99;
    EXPECT_FALSE(sel.GetCurSel(index)) << "an empty list";
    // Clicks and indexes are checked against this count, so it has to be set before either is
    // accepted.
    sel.SetCount(15);
    EXPECT_FALSE(sel.GetCurSel(index)) << "nothing chosen yet";
    struct Case {
        int controlId;
        bool accepted;
        int selected;
    };
    // The control id is 1100 plus the index. The last two ids lie just outside the 15 buttons:
    // they are refused and the earlier choice of 14 stays, whereas an index out of range given to
    // SetCurSel clears it.
    const Case clicks[] = {
        {1100, true, 0}, {1110, true, 10}, {1111, true, 11}, {1114, true, 14}, {1115, false, 14}, {1099, false, 14},
    };
    for (const Case &c : clicks) {
        EXPECT_EQ(sel.OnButtonClicked(c.controlId), c.accepted) << c.controlId;
        EXPECT_EQ(sel.Selected(), c.selected) << c.controlId;
    }
    sel.SetCurSel(3);
    ASSERT_TRUE(sel.GetCurSel(index));
    EXPECT_EQ(index, 3);
    for (const int bad : {15, -1, 100}) {
        // Starting from a valid choice each time shows that the bad index cleared it.
        sel.SetCurSel(3);
        sel.SetCurSel(bad);
        index = 99;
        EXPECT_FALSE(sel.GetCurSel(index)) << bad;
        EXPECT_EQ(index, 99) << "the out index is left alone";
        EXPECT_EQ(sel.Selected(), -1) << bad;
    }
}

// A timer host with a scripted clock: timers fire when the test advances it.
class ScriptedTimers : public ISlideTimerHost {
public:
    // Starting a timer that already runs replaces it, so its period counts afresh from the current
    // time.
    void StartTimer(int id, int periodMs) override { m_due[id] = {m_now + periodMs, periodMs}; }
    void StopTimer(int id) override { m_due.erase(id); }
    bool Running(int id) const { return m_due.count(id) != 0; }
    // Throws when the timer is not running, so a test checks Running first.
    int Period(int id) const { return m_due.at(id).period; }

    // Advances the clock, firing due timers in time order; returns the
    // number of repaints the state asked for.
    int Advance(SlideTextState &state, int ms)
    {
        const long end = m_now + ms;
        int repaints = 0;
        for (;;) {
            // Looks for the earliest timer due up to the end of the interval. When two are due at
            // the same moment, the one with the lower id goes first, as the map is sorted by id.
            int next = -1;
            for (const auto &[id, due] : m_due)
                if (due.at <= end && (next < 0 || due.at < m_due[next].at))
                    next = id;
            if (next < 0)
                break;
            // The clock moves to the due time before the callback, so a timer started in there
            // counts from that moment and may still fire within the same call.
            m_now = m_due[next].at;
            // The next time is set before the callback, because the callback may stop this very
            // timer. Touching the entry afterwards would create it again in the map.
            m_due[next].at += m_due[next].period;
            repaints += state.OnTimer(next) ? 1 : 0;
        }
        // The time left after the last timer passes as well, so several short calls add up to the
        // same as one long call.
        m_now = end;
        return repaints;
    }

private:
    struct Due {
        // Measured on the scripted clock, which starts at 0, and not as time remaining.
        long at;
        int period;
    };
    long m_now = 0;
    std::map<int, Due> m_due;
};

TEST(SlideTextState, AFittingTextIsCentredAndNeverMoves)
{
    ScriptedTimers timers;
    SlideTextState state(timers);
    // The arguments are the text's width and height, the window's width and height, the start
    // delay, the time between steps and the pixels of a step. A text exactly as wide as the window
    // still fits.
    state.SetText(200, 12, 200, 20, 2000, 8, 1);
    EXPECT_FALSE(state.Slides());
    EXPECT_EQ(state.First(), (SlideRect{0, 0, 200, 20}));
    EXPECT_FALSE(timers.Running(kSlideStartTimerId));
    // Ten seconds are well past the start delay of two, so a timer started by mistake would have
    // asked for a repaint.
    EXPECT_EQ(timers.Advance(state, 10000), 0);
    EXPECT_EQ(state.First(), (SlideRect{0, 0, 200, 20}));
}

TEST(SlideTextState, AWiderTextWaitsThenSlidesAndRepeatsEveryTextWidthPlusGap)
{
    ScriptedTimers timers;
    SlideTextState state(timers);
    // One pixel wider than the window, the narrowest text that has to move.
    const int w = 201;
    state.SetText(w, 12, 200, 20, 2000, 8, 1);
    EXPECT_EQ(state.First(), (SlideRect{0, 0, w, 12}));
    // The second copy follows 60 pixels behind the first: it starts at 201 + 60 = 261 and ends at
    // 462.
    EXPECT_EQ(state.Second(), (SlideRect{w + 60, 0, 2 * w + 60, 12}));
    ASSERT_TRUE(timers.Running(kSlideStartTimerId));

    EXPECT_EQ(timers.Advance(state, 1999), 0) << "still waiting the start delay";
    EXPECT_EQ(state.First().left, 0);
    // This millisecond completes the delay. The start timer fires, stops itself and hands over to
    // the step timer.
    timers.Advance(state, 1);
    EXPECT_FALSE(timers.Running(kSlideStartTimerId));
    ASSERT_TRUE(timers.Running(kSlideStepTimerId));
    EXPECT_EQ(timers.Period(kSlideStepTimerId), 8);

    // Ten periods of 8 ms give ten steps of one pixel, and each asks for one repaint.
    EXPECT_EQ(timers.Advance(state, 8 * 10), 10);
    EXPECT_EQ(state.First().left, -10);
    EXPECT_EQ(state.Second().left - state.First().right, 60) << "the copies stay one gap apart";

    // After w + gap steps in all the picture is what it was at the start.
    timers.Advance(state, 8 * (w + 60 - 10));
    // Lists the copies that can be seen in the window of 200. Once one has left at the left side
    // it is placed behind the other, so the test looks at the picture and not at which copy makes
    // it.
    const auto visibleLefts = [&] {
        std::vector<int> lefts;
        for (const SlideRect &r : {state.First(), state.Second()})
            if (r.right > 0 && r.left < 200)
                lefts.push_back(r.left);
        return lefts;
    };
    // After 261 steps the first copy has gone past the left edge, and the second stands where the
    // first began.
    EXPECT_EQ(visibleLefts(), std::vector<int>{0});
    // Many periods later the text still moves and the copies keep their gap.
    timers.Advance(state, 8 * 5 * (w + 60) + 8 * 7);
    // Five whole rounds change nothing, so the 7 further steps remain. The other copy stands at
    // 254, outside the window.
    EXPECT_EQ(visibleLefts(), std::vector<int>{-7});
    // Either copy may be in front by now, so they are sorted before the gap is measured.
    const SlideRect &a = state.First().left < state.Second().left ? state.First() : state.Second();
    const SlideRect &b = &a == &state.First() ? state.Second() : state.First();
    EXPECT_EQ(b.left - a.right, 60);
}

TEST(SlideTextState, ANewTextStopsTheMovementAndWaitsAgain)
{
    ScriptedTimers timers;
    SlideTextState state(timers);
    state.SetText(300, 12, 200, 20, 2000, 15, 1);
    timers.Advance(state, 2000 + 15 * 20);
    // Twenty steps of 15 ms have run, so there is a movement to be stopped.
    ASSERT_EQ(state.First().left, -20);
    state.SetText(300, 12, 200, 20, 2000, 14, 2);
    EXPECT_EQ(state.First().left, 0);
    // The step timer has to stop too; otherwise the new text would move during its start delay.
    EXPECT_FALSE(timers.Running(kSlideStepTimerId));
    EXPECT_TRUE(timers.Running(kSlideStartTimerId));
    timers.Advance(state, 2000 + 14 * 3);
    // Three steps of 2 pixels at the new period of 14 ms.
    EXPECT_EQ(state.First().left, -6) << "the new step width";
}

TEST(SideBarMenuLayout, ItemsAndTheBar)
{
    // Four characters of 7 pixels and 5 more make 33 wide, and the font height of 13 and 5 more
    // make 18. A length of 0 gives the separator's fixed height of 8.
    EXPECT_EQ(MeasureSideBarItem(4, 13, 7), (SideBarItemSize{5 + 28, 18}));
    EXPECT_EQ(MeasureSideBarItem(0, 13, 7), (SideBarItemSize{5, 8})) << "a separator";
    EXPECT_EQ(SideBarGradient(0, 100), kSideBarTop);
    // The middle of the bar lies halfway between the top colour and white. The last row, 99 of
    // 100, is still a step short of full white.
    EXPECT_EQ(SideBarGradient(50, 100), (HeaderRgb{131, 172, 198}));
    EXPECT_EQ(SideBarGradient(99, 100), (HeaderRgb{252, 253, 253}));
    EXPECT_EQ(SideBarSeparatorColour(), (HeaderRgb{0, 0, 5}));
}

TEST(ImageComboLayout, TextThenImageAtTheRight)
{
    // The image ends 3 pixels before the right edge, 100 - 13 - 3 = 84, and is centred at (18 -
    // 12) / 2 = 3. The text runs from 3 to 81, which leaves 3 pixels in front of the image.
    const ImageComboPlaces p = PlaceImageComboItem({0, 0, 100, 18}, 13, 12);
    EXPECT_EQ(p.textRect, (HeaderRect{3, 0, 81, 18}));
    EXPECT_EQ(p.imageX, 84);
    EXPECT_EQ(p.imageY, 3);
    // With two images the valid numbers are 0 and 1; a number outside them means the item has no
    // image.
    EXPECT_TRUE(ImageComboHasImage(1, 2));
    EXPECT_FALSE(ImageComboHasImage(2, 2));
    EXPECT_FALSE(ImageComboHasImage(-1, 2));
}

} // namespace
