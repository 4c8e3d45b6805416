// The check list, flat header, radio list, sliding text, side-bar menu and
// image combo box as windows under a display, driven by real pointer and key
// input (XTest through wxUIActionSimulator; the wheel through xdotool), with
// a screenshot of each in the build folder.
#include "CDataListCtrl.h"
#include "CFHDropWnd.h"
#include "CFlatHeaderCtrl.h"
#include "CImageComboBox.h"
#include "CRadioListWnd.h"
#include "CSideBarMenu.h"
#include "CSlideTextWnd.h"
#include "MarkOnScreen.h"
#include "ScreenCapture.h"
#include "check_list_rules.h"
#include "gui_test_support.h"
#include "side_bar_menu_layout.h"
#include "skin_names.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The frame has no border, so its client area starts exactly at the given screen position. Tests
// can therefore add child offsets straight to GetScreenPosition() when they aim the pointer or cut
// a screenshot.
FramePtr<wxFrame> MakeFrame(const wxPoint &pos, const wxSize &size)
{
    FramePtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("목록 컨트롤"), pos, size,
                                        wxFRAME_NO_TASKBAR | wxBORDER_NONE));
    frame->SetBackgroundColour(*wxWHITE);
    // A frame stretches a lone child over itself; a second one keeps the
    // control under test at its own size.
    new wxWindow(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
    return frame;
}

// Works in screen coordinates, which is what the simulator expects. A window 220 wide standing at
// x 50 gives 160.
wxPoint CentreOf(const wxWindow *window)
{
    const wxRect r = window->GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string Shot(const std::string &name)
{
    return TestOutputFolder() + "/" + name;
}

// Turns the wheel under the pointer: down (away from the user) or up.
bool TurnWheel(bool down, int clicks)
{
    // X reports the wheel as mouse buttons, 4 for up and 5 for down, and each repeated click is
    // one notch. The command needs xdotool on the path; a failing exit status comes back as false,
    // so callers assert on it.
    const std::string command = "xdotool click --repeat " + std::to_string(clicks) + " " + (down ? "5" : "4");
    return std::system(command.c_str()) == 0;
}

// Pointer moves reach a window in order after every earlier input: waiting
// for one to arrive settles what was sent before.
void SettleInput(wxWindow *target)
{
    // Set by the handler below, which holds a reference to this local; the handler must therefore
    // be gone before the function returns.
    bool moved = false;
    auto onMove = [&moved](wxMouseEvent &event) {
        moved = true;
        // Skipping lets the window's own motion handling run as usual, so waiting does not change
        // what the control sees.
        event.Skip();
    };
    // Bound before the moves are sent, so the first of them cannot slip past unnoticed. The lambda
    // has a name because wxWidgets matches a functor by identity when it is unbound.
    target->Bind(wxEVT_MOTION, onMove);
    wxUIActionSimulator sim;
    const wxPoint at = target->GetScreenPosition() + wxPoint(2, 2);
    // Two different points guarantee a real motion. If the pointer already stood on the target, a
    // single move there would change nothing and no event would come.
    sim.MouseMove(at + wxPoint(1, 0));
    sim.MouseMove(at);
    // The result is not asserted: this wait orders input and is not a check in itself. Callers
    // test the state they care about afterwards.
    PumpUntil([&] { return moved; });
    target->Unbind(wxEVT_MOTION, onMove);
}

// ---------------------------------------------------------------- radio list

class RadioListWindow : public ::testing::Test {
protected:
    // Builds 15 rows in a list 160 pixels high, so it must scroll. The list ends at (230, 170)
    // inside a 260 by 200 frame, which leaves a strip at the right and bottom where tests can park
    // the pointer.
    void SetUp() override
    {
        m_frame = MakeFrame({40, 40}, {260, 200});
        m_list = new CRadioListWnd;
        // Creation is in two steps, and the frame becomes the parent here. From then on the frame
        // destroys the list, so the fixture keeps a plain pointer.
        m_list->Create(m_frame.get(), wxRect(10, 10, 220, 160), 2000);
        for (int i = 0; i < 15; ++i) {
            std::string text = "사유 " + std::to_string(i + 1);
            // Item 1 gets a text too wide for one line, so the rows do not all have the same
            // height and positions cannot be computed as index times a constant.
            if (i == 1)
                text = "통화가 길어져 상담을 이어가기 위해 연장합니다 (두 줄로 넘어가는 긴 사유)";
            m_list->AddItem(text);
        }
        ShowAndSettle(m_frame.get());
    }

    // Clicks the radio button of an item, scrolling it into view first.
    void ClickItem(int index)
    {
        // The ASSERT macros leave the enclosing function without a value, so this helper has to
        // return void. A failure in here ends the helper, not the calling test.
        wxRadioButton *button = m_list->GetButton(index);
        // A button is 20 pixels high, so this asks whether its lower edge is still below the
        // visible area. The loop scrolls down only; an item already scrolled off the top would not
        // be brought back, so callers pick items in rising order.
        while (button->GetPosition().y + 20 > m_list->GetClientSize().y) {
            const int before = m_list->GetScrollPosition();
            // The wheel acts on the window under the pointer, so the pointer goes to the list
            // before each notch.
            wxUIActionSimulator().MouseMove(CentreOf(m_list));
            ASSERT_TRUE(TurnWheel(true, 1));
            // The button's position is read again by the loop, so the notch has to be handled
            // first. At the end of the list the position stays put and this fails instead of
            // looping forever.
            ASSERT_TRUE(PumpUntil([&] { return m_list->GetScrollPosition() != before; }));
        }
        wxUIActionSimulator sim;
        sim.MouseMove(CentreOf(button));
        sim.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return button->GetValue(); }));
        // The button's value can change before the list has dealt with the click. Waiting for a
        // later motion on the list makes sure the selection can be read.
        SettleInput(m_list);
    }

    // Owns the list through the parent relation; m_list is valid for as long as this frame lives.
    FramePtr<wxFrame> m_frame;
    CRadioListWnd *m_list = nullptr;
};

TEST_F(RadioListWindow, ItemsFromTheTwelfthOnSelectAfterScrolling)
{
    EXPECT_TRUE(m_list->HasVisibleScrollBar()) << "15 rows do not fit 160 pixels";
    int index = -1;
    // The result is false while no item is chosen, which is different from index 0 being chosen.
    EXPECT_FALSE(m_list->GetCurSel(index)) << "nothing chosen yet";

    ClickItem(2);
    ASSERT_TRUE(m_list->GetCurSel(index));
    EXPECT_EQ(index, 2);

    // Rows are at least 25 pixels apart, so item 13 starts at 10 + 13 * 25 = 335 or lower, far
    // outside the 160 visible pixels, and ClickItem has to turn the wheel.
    ClickItem(13); // control id 1113
    EXPECT_GT(m_list->GetScrollPosition(), 0);
    ASSERT_TRUE(m_list->GetCurSel(index));
    EXPECT_EQ(index, 13);
    // Looks at the buttons themselves and not just at the stored index: button 2 from the earlier
    // click must have gone off again.
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        EXPECT_EQ(m_list->GetButton(i)->GetValue(), i == 13) << i;
    // Offset (250, 190) is outside the list, so no button is drawn in its hover state in the
    // picture.
    wxUIActionSimulator().MouseMove(m_frame->GetScreenPosition() + wxPoint(250, 190));
    PumpFor(500ms); // the toolkit animates the check
    EXPECT_TRUE(SaveWindowScreenshot(m_frame->GetScreenRect(), Shot("radio_list.png")));
}

TEST_F(RadioListWindow, TheChosenItemShowsItsDot)
{
    // Item 0 is visible without scrolling, so its screen rectangle can be watched directly.
    wxRadioButton *first = m_list->GetButton(0);
    wxUIActionSimulator().MouseMove(m_frame->GetScreenPosition() + wxPoint(250, 190));
    // A radio button is turned off by choosing another one, so "off" selects item 2. The pixels
    // inside the circle of item 0 are compared between both states, which catches a button that
    // holds the right value but paints no dot.
    const MarkChange change = WatchMark(
        first->GetScreenRect(), [&](bool on) { m_list->SetCurSel(on ? 0 : 2); },
        [](const std::function<bool()> &pred) { return PumpUntil(pred, 10s); });
    EXPECT_TRUE(change.Shows()) << "inside the circle " << change.nChangedInside << " of " << change.nInside
                                << " pixels change";
}

TEST_F(RadioListWindow, TheWheelStopsWhereTheLastRowReachesTheBottom)
{
    wxUIActionSimulator().MouseMove(CentreOf(m_list));
    // The furthest useful position: at this offset the lower edge of the content meets the lower
    // edge of the window.
    const int end = m_list->GetContentHeight() - m_list->GetClientSize().y;
    // Forty notches of 20 pixels ask for 800, well beyond what 15 rows leave to scroll, so the
    // stop itself is tested and not the distance.
    ASSERT_TRUE(TurnWheel(true, 40));
    ASSERT_TRUE(PumpUntil([&] { return m_list->GetScrollPosition() == end; }));
    // The end may be reached while notches are still queued. Once these have been handled the
    // position is checked again, which would reveal an overshoot.
    SettleInput(m_list);
    EXPECT_EQ(m_list->GetScrollPosition(), end);
    ASSERT_TRUE(TurnWheel(false, 40));
    ASSERT_TRUE(PumpUntil([&] { return m_list->GetScrollPosition() == 0; }));
}

TEST_F(RadioListWindow, AnOutOfRangeSelectionClearsItAndTheButtons)
{
    m_list->SetCurSel(4);
    int index = -1;
    ASSERT_TRUE(m_list->GetCurSel(index));
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(m_list->GetButton(4)->GetValue());
    // 15 is the first index past the items 0 to 14, and -1 lies just before them, so both edges of
    // the range are covered.
    for (const int bad : {15, -1}) {
        // Selecting item 4 again gives each bad index a real selection to clear; otherwise the
        // second round would start from an empty one.
        m_list->SetCurSel(4);
        m_list->SetCurSel(bad);
        // A marker value: GetCurSel must leave the variable alone when it returns false, so 77 has
        // to survive the call.
        index = 77;
        EXPECT_FALSE(m_list->GetCurSel(index)) << bad;
        EXPECT_EQ(index, 77);
        for (int i = 0; i < m_list->GetItemCount(); ++i)
            EXPECT_FALSE(m_list->GetButton(i)->GetValue()) << bad << " item " << i;
    }
}

TEST_F(RadioListWindow, WrappedTextsGrowTheirRowsAndShortListsShowNoBar)
{
    // Item 0 fits on one line, so its height serves as the unit and the test does not depend on
    // the font in use.
    const int line = m_list->GetText(0)->GetSize().y;
    EXPECT_GT(line, 0);
    // Wrapped texts grow by whole lines, so the height divides evenly by one line.
    EXPECT_EQ(m_list->GetText(1)->GetSize().y % line, 0);
    EXPECT_GE(m_list->GetText(1)->GetSize().y, 2 * line) << "the long reason wraps";
    // A row is as high as the taller of its text and the 20 pixel button, plus 5 pixels of space.
    // A text 24 pixels high would put the next button 29 lower; a text of 12 would put it 25
    // lower.
    EXPECT_EQ(m_list->GetButton(2)->GetPosition().y - m_list->GetButton(1)->GetPosition().y,
              std::max(m_list->GetText(1)->GetSize().y, 20) + 5);

    CRadioListWnd *shortList = new CRadioListWnd;
    shortList->Create(m_frame.get(), wxRect(10, 10, 220, 160), 2001);
    shortList->AddItem("하나");
    shortList->AddItem("둘");
    // With one-line texts no taller than a button, two rows need 10 + 2 * 25 = 60 pixels, well
    // within 160.
    EXPECT_FALSE(shortList->HasVisibleScrollBar());
    shortList->Destroy();

    // A list too narrow for a text column still lays out, one pixel wide.
    CRadioListWnd *narrow = new CRadioListWnd;
    // The text column is the client width less 40 pixels, which is negative here, so the lower
    // limit of one pixel applies.
    narrow->Create(m_frame.get(), wxRect(0, 0, 30, 100), 2002);
    narrow->AddItem("좁은 목록");
    EXPECT_EQ(narrow->GetText(0)->GetSize().x, 1);
    // The content starts with a margin of 10 pixels, so a larger height shows that the row itself
    // was counted.
    EXPECT_GT(narrow->GetContentHeight(), 10);
    narrow->Destroy();
}

// -------------------------------------------------------------- sliding text

TEST(SlideTextWindow, ALongTextWaitsThenSlidesAndAShortOneStaysCentred)
{
    // Both windows are 180 wide and get the same kind of call, so the width of the text alone
    // decides which one moves.
    FramePtr<wxFrame> frame = MakeFrame({40, 260}, {200, 60});
    auto *slide = new CSlideTextWnd(frame.get(), wxID_ANY, {10, 10}, {180, 18});
    auto *still = new CSlideTextWnd(frame.get(), wxID_ANY, {10, 34}, {180, 18});
    ShowAndSettle(frame.get());

    // The numbers are the start delay in milliseconds, the time between steps in milliseconds and
    // the pixels moved by a step.
    still->SetText("010-1234-5678", 200, 8, 1);
    // The font is set ahead of the text, whose width in that font decides whether it slides.
    slide->SetTextFont("돋움", 12, 700);
    slide->SetText("홍길동 (주)누리벨 영업부 010-1234-5678 님의 전화입니다", 300, 8, 1);
    // No events are pumped between SetText and these checks, so the start timer cannot have fired
    // yet however slow the machine is.
    EXPECT_EQ(slide->State().First().left, 0);
    EXPECT_FALSE(slide->IsSliding()) << "it waits the start delay first";
    // Slides() tells that the text is too wide and will move; IsSliding() tells that the movement
    // has begun. During the delay the first is true and the second false.
    ASSERT_TRUE(slide->State().Slides());
    // Passing -20 takes the delay of 300 ms and 21 steps of 8 ms, about 470 ms in all. The short
    // text has had its own delay of 200 ms by then, so its standing still means something.
    ASSERT_TRUE(PumpUntil([&] { return slide->State().First().left < -20; }));
    EXPECT_FALSE(still->State().Slides());
    EXPECT_FALSE(still->IsSliding());
    EXPECT_EQ(still->State().First(), (SlideRect{0, 0, 180, 18})) << "a fitting text takes the whole window";
    EXPECT_TRUE(SaveWindowScreenshot(frame->GetScreenRect(), Shot("slide_text.png")));

    // A new text starts again from the left and waits again.
    slide->SetText("김철수 010-9876-5432 님의 전화입니다 - 다시 처음부터 흐릅니다", 300, 8, 1);
    // The first copy stood left of -20 a moment ago, so 0 shows that the new text reset the
    // position and did not carry on from the old one.
    EXPECT_EQ(slide->State().First().left, 0);
    EXPECT_FALSE(slide->IsSliding());
    ASSERT_TRUE(PumpUntil([&] { return slide->IsSliding(); }));
}

// ---------------------------------------------------------------- check list

class CheckListWindow : public ::testing::Test {
protected:
    // The columns are 24, 110, 120 and 120 wide, so their right edges lie at 24, 134, 254 and 374.
    // Column 0 holds the check box, and the others hold text. Rows have no insert call of their
    // own: they come into being as their cells are written.
    void SetUp() override
    {
        m_frame = MakeFrame({300, 40}, {420, 260});
        m_list = new CDataListCtrl(m_frame.get(), wxID_ANY, {10, 10}, {400, 240});
        m_list->InsertColumn(0, "", 24);
        m_list->InsertColumn(1, "이름", 110);
        m_list->InsertColumn(2, "전화", 120);
        m_list->InsertColumn(3, kNoFieldTitle, 120);
        const char *names[] = {"홍길동", "김철수", "이영희", "박민수", "최지우", "정우성"};
        for (long r = 0; r < 6; ++r) {
            m_list->SetCellText(r, 0, "");
            m_list->SetCellText(r, 1, names[r]);
            m_list->SetCellText(r, 2, "010-1234-000" + std::to_string(r));
            m_list->SetCellText(r, 3, "메모 " + std::to_string(r));
        }
        ShowAndSettle(m_frame.get());
    }

    // Gives the screen point at mid-height of a cell. A dx of zero or more counts from the cell's
    // left edge, and the default of -1 stands for the middle, so CellPoint(3, 0, 10) hits the
    // check box while CellPoint(1, 2) hits the middle of the phone cell.
    wxPoint CellPoint(long row, int column, int dx = -1) const
    {
        wxRect r;
        m_list->GetList()->GetSubItemRect(row, column, r);
        const int x = dx >= 0 ? r.x + dx : r.x + r.width / 2;
        return m_list->GetRowsWindow()->ClientToScreen(wxPoint(x, r.y + r.height / 2));
    }

    // Shift is pressed after the move and released right after the click. The key state belongs to
    // the whole display, so a key left down would turn later clicks into range clicks.
    void Click(const wxPoint &at, bool shift = false)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        if (shift)
            sim.KeyDown(WXK_SHIFT);
        sim.MouseClick();
        if (shift)
            sim.KeyUp(WXK_SHIFT);
        // The rows window receives the clicks, so the motion is waited for there and not on the
        // outer control.
        SettleInput(m_list->GetRowsWindow());
        PumpFor(50ms); // the click is judged just after the list's own handling
    }

    // Takes the state of the whole list, so that comparing it also catches a row that changed by
    // mistake.
    std::vector<bool> Checks() const
    {
        std::vector<bool> checks;
        for (long r = 0; r < m_list->GetItemCount(); ++r)
            checks.push_back(m_list->IsRowChecked(r));
        return checks;
    }

    FramePtr<wxFrame> m_frame;
    CDataListCtrl *m_list = nullptr;
};

TEST_F(CheckListWindow, AClickOnARowTogglesItAndOnTheBoxOnce)
{
    // The click lands in the phone column, away from the check box, so here the control does the
    // toggling and not the list.
    Click(CellPoint(1, 2));
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(1); }));
    EXPECT_EQ(m_list->GetRememberedRow(), 1);
    Click(CellPoint(1, 2));
    ASSERT_TRUE(PumpUntil([&] { return !m_list->IsRowChecked(1); }));

    // The check box itself: the list turns it, once.
    Click(CellPoint(3, 0, 10));
    // Ten pixels into column 0 is on the box, which the list toggles by itself. If the control
    // toggled as well, the two would cancel out.
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(3); }));
    // A second toggle would come slightly later than the first, so the state is read again after a
    // pause.
    PumpFor(100ms);
    EXPECT_TRUE(m_list->IsRowChecked(3)) << "not turned back by a second toggle";
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, true, false, false}));
}

TEST_F(CheckListWindow, ShiftChecksARangeAndCheckedRowsAreColoured)
{
    // A plain click makes row 1 the remembered row, from which the next shift-click measures its
    // range.
    Click(CellPoint(1, 1));
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(1); }));
    Click(CellPoint(4, 3), true);
    // Row 2 was never clicked, so its check can come only from the range.
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(2); }));
    // Row 4 is toggled on by the click and stays checked by the range.
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, true, true, true, false}));
    // The shift-click moves the remembered row to 4, so a further range would start there.
    EXPECT_EQ(m_list->GetRememberedRow(), 4);

    EXPECT_TRUE(SaveWindowScreenshot(m_frame->GetScreenRect(), Shot("check_list.png")));
    const wxColour checked(kCheckedRowRed, kCheckedRowGreen, kCheckedRowBlue);
    // 100 pixels into a column 120 wide is right of the short note, so the point shows the row's
    // background and not a letter.
    EXPECT_TRUE(ScreenShows(CellPoint(2, 3, 100), checked)) << "checked rows are coloured in every column";
    EXPECT_TRUE(ScreenNeverShows(CellPoint(5, 3, 100), checked));
}

TEST_F(CheckListWindow, ShiftOnEmptySpaceChecksFromTheRememberedRowToTheLast)
{
    Click(CellPoint(2, 1));
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(2); }));
    Click(CellPoint(2, 1)); // unchecked again; row 2 stays remembered
    ASSERT_TRUE(PumpUntil([&] { return !m_list->IsRowChecked(2); }));
    // A point 20 pixels above the lower edge of the rows window lies below the last of the six
    // rows, so the click hits no row.
    const wxPoint below = m_list->GetRowsWindow()->GetScreenRect().GetBottomLeft() + wxPoint(200, -20);
    Click(below, true);
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(5); }));
    // Rows 2 to 5 are checked and nothing is toggled, since no row was hit. Row 2 was unchecked
    // before, so the range includes its starting row.
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true, true, true, true}));
    // A click on empty space also forgets the remembered row, so the next shift-click has no
    // range.
    EXPECT_EQ(m_list->GetRememberedRow(), -1);
}

TEST_F(CheckListWindow, CtrlAChecksEveryRow)
{
    Click(CellPoint(0, 2)); // gives the list the focus
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(0); }));
    wxUIActionSimulator().Char('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return m_list->IsRowChecked(5); }));
    // Row 0 was already checked by the click and stays so: the key sets the checks and does not
    // flip them.
    EXPECT_EQ(Checks(), std::vector<bool>(6, true));
}

TEST_F(CheckListWindow, DraggingAHeaderDividerResizesTheListColumn)
{
    CFlatHeaderCtrl *header = m_list->GetHeader();
    // The divider stands at 24 + 110 = 134, the right edge of column 1.
    const wxPoint divider = header->ClientToScreen(wxPoint(24 + 110, 10)); // after "이름"
    wxUIActionSimulator sim;
    sim.MouseMove(divider);
    sim.MouseDown();
    // Waits until the header has taken the press as a divider drag before the pointer moves on.
    ASSERT_TRUE(PumpUntil([&] { return header->IsTrackingDivider(); }));
    sim.MouseMove(divider + wxPoint(15, 0));
    sim.MouseMove(divider + wxPoint(30, 0));
    // The width follows the pointer during the drag, before the release: 110 + 30 = 140.
    ASSERT_TRUE(PumpUntil([&] { return header->GetItem(1).width == 140; }));
    sim.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !header->IsTrackingDivider(); }));
    // The header and the list keep widths of their own, so the list is asked separately whether it
    // followed.
    EXPECT_EQ(m_list->GetList()->GetColumnWidth(1), 140);
}

TEST_F(CheckListWindow, ColumnTitlesAndCells)
{
    EXPECT_EQ(m_list->GetColumnCount(), 4);
    // Column 2 bore this title until now. A title belongs to one column at a time, so column 2
    // falls back to kNoFieldTitle, as checked below.
    m_list->SetColumnTitle(3, "전화");
    EXPECT_EQ(m_list->GetColumnText(3), "전화");
    EXPECT_EQ(m_list->GetColumnText(2), kNoFieldTitle);
    EXPECT_EQ(m_list->GetColumnText(1), "이름");
    EXPECT_EQ(m_list->GetCellText(1, 1), "김철수");
    // A row outside the list gives an empty text.
    EXPECT_EQ(m_list->GetCellText(-1, 1), "");
    EXPECT_EQ(m_list->GetHeader()->m_clrText, wxColour(0, 0, 117));
}

// -------------------------------------------------------------- flat header

class FlatHeaderWindow : public ::testing::Test {
protected:
    // Four items of 80 pixels fill 320 of the 340, so the strip from 320 to 339 belongs to no
    // item. Tests use it to tell item drawing from the rest of the header.
    void SetUp() override
    {
        m_frame = MakeFrame({40, 360}, {360, 60});
        m_header = new CFlatHeaderCtrl(m_frame.get(), 3000, {10, 10}, {340, 21}, CFlatHeaderCtrl::kDragDropStyle);
        const char *titles[] = {"이름", "전화", "메모", "회사"};
        for (int i = 0; i < 4; ++i) {
            CFlatHeaderCtrl::Item item;
            item.width = 80;
            item.title = titles[i];
            item.format = HeaderFormat::String | (i == 3 ? HeaderFormat::Right : HeaderFormat::Left);
            m_header->InsertItem(i, item);
        }
        // The handlers sit on the frame, so this also shows that the header's events reach its
        // parent. Begin and end go into one list, which keeps their order and item numbers
        // together.
        m_frame->Bind(HV_EVT_HEADER_BEGINDRAG, [this](CFlatHeaderEvent &e) { m_events.push_back("begin " + std::to_string(e.GetItem())); });
        m_frame->Bind(HV_EVT_HEADER_ENDDRAG, [this](CFlatHeaderEvent &e) { m_events.push_back("end " + std::to_string(e.GetItem())); });
        ShowAndSettle(m_frame.get());
    }

    // The default y of 10 is the middle row of a header 21 pixels high.
    wxPoint At(int x, int y = 10) const { return m_header->ClientToScreen(wxPoint(x, y)); }
    // Renders the header anew instead of reading the screen, so the colour does not depend on what
    // covers the window.
    wxColour Pixel(int x, int y) const { return ImagePixel(m_header->Render().ConvertToImage(), x, y); }

    // Presses on an item, drags through the given points and releases.
    void Drag(int fromX, const std::vector<int> &throughX)
    {
        // The button is still down when this returns. Tests look at the state in the middle of the
        // drag and send the release themselves.
        wxUIActionSimulator sim;
        sim.MouseMove(At(fromX));
        sim.MouseDown();
        // A press near a divider starts a resize and sets no pressed item, so either state shows
        // that the press has arrived.
        ASSERT_TRUE(PumpUntil([&] { return m_header->GetPressedItem() >= 0 || m_header->IsTrackingDivider(); }));
        for (const int x : throughX) {
            sim.MouseMove(At(x));
            // First the pointer has to reach the point, then the short pause gives the header time
            // to handle the motion. Stopping at several points lets a drag begin at one and find
            // its target at a later one.
            PumpUntil([&] { return m_header->ScreenToClient(wxGetMousePosition()).x == x; });
            PumpFor(20ms);
        }
    }

    FramePtr<wxFrame> m_frame;
    CFlatHeaderCtrl *m_header = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(FlatHeaderWindow, DrawsFlatWithDividersAndAFrame)
{
    // The highlight and the fill have the same colour, so the light half of a divider cannot be
    // told from the background. The shadow half is the telling pixel.
    const wxColour shadow(56, 100, 169), hilite(200, 220, 250), back(200, 220, 250);
    // Items 0 and 1 meet at x 80: the shadow is the last column of item 0 and the highlight the
    // first column of item 1.
    EXPECT_EQ(Pixel(79, 10), shadow) << "divider, shadow half";
    EXPECT_EQ(Pixel(80, 10), hilite);
    EXPECT_EQ(Pixel(79, 1), back) << "dividers stop two pixels short of the edges";
    // The last item ends at 4 * 80 = 320, so the frame is drawn at 319, just inside it.
    EXPECT_EQ(Pixel(319, 10), shadow) << "the frame's right edge after the last item";
    EXPECT_EQ(m_header->GetClientSize(), wxSize(340, 21));
    // Row 20 is the lowest of 21. At x 330 there is no item, so the line does not depend on one.
    EXPECT_EQ(Pixel(330, 20), shadow) << "the bottom line runs the whole width";
    EXPECT_EQ(Pixel(330, 10), back);
    EXPECT_TRUE(SaveWindowScreenshot(m_frame->GetScreenRect(), Shot("flat_header.png")));

    // Over background bitmaps: no dividers, no frame.
    ASSERT_TRUE(m_header->LoadBackgroundBitmaps(IDB_HEADER_BG_LEFT, IDB_HEADER_BG_MIDDLE, IDB_HEADER_BG_RIGHT));
    EXPECT_NE(Pixel(80, 10), hilite);
    // One unknown id is enough to make the call fail, even though the other two exist.
    EXPECT_FALSE(m_header->LoadBackgroundBitmaps(99999, IDB_HEADER_BG_MIDDLE, IDB_HEADER_BG_RIGHT));

    // This header lives on the stack and is destroyed at the end of the test, ahead of the frame.
    // It then takes itself off the frame's list of children, so it is not deleted twice.
    CFlatHeaderCtrl empty(m_frame.get(), wxID_ANY, {0, 0}, {50, 21});
    const wxImage image = empty.Render().ConvertToImage();
    EXPECT_EQ(ImagePixel(image, 10, 10), back) << "an empty header is the fill";
    EXPECT_EQ(ImagePixel(image, 10, 20), shadow) << "and the bottom line";
}

TEST_F(FlatHeaderWindow, APressedItemIsInvertedAndAClickReportsIt)
{
    int clicked = -1;
    m_frame->Bind(HV_EVT_HEADER_ITEM_CLICK, [&](CFlatHeaderEvent &e) { clicked = e.GetItem(); });
    // x 100 lies in item 1, which spans 80 to 159. The colour is taken before the press, so the
    // test need not know what is drawn there.
    const wxColour before = Pixel(100, 10);
    wxUIActionSimulator sim;
    sim.MouseMove(At(100));
    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return m_header->GetPressedItem() == 1; }));
    const wxColour pressed = Pixel(100, 10);
    // Each channel is turned over by itself: a point showing the fill of 200, 220, 250 becomes 55,
    // 35, 5.
    EXPECT_EQ(pressed, wxColour(255 - before.Red(), 255 - before.Green(), 255 - before.Blue()));
    EXPECT_TRUE(SaveWindowScreenshot(m_frame->GetScreenRect(), Shot("flat_header_pressed.png")));
    sim.MouseUp();
    // The click is reported after the release, to the frame as well.
    ASSERT_TRUE(PumpUntil([&] { return clicked == 1; }));
    EXPECT_EQ(m_header->GetPressedItem(), -1);
    EXPECT_TRUE(m_events.empty()) << "a click is no drag";
}

TEST_F(FlatHeaderWindow, DraggingTheFirstColumnRightOfTheThirdReorders)
{
    // Item 2 spans 160 to 239 with its middle at 200. The last point, 230, is in its right half,
    // so the target is the place after it, order 3.
    Drag(40, {60, 120, 200, 230});
    ASSERT_TRUE(PumpUntil([&] { return m_header->IsDragging() && m_header->GetDropOrder() == 3; }));
    ASSERT_NE(m_header->GetDropWindow(), nullptr);
    EXPECT_TRUE(m_header->GetDropWindow()->IsShown());
    // The marker is centred on the divider and reaches 6 pixels to each side. The divider itself
    // is the last pixel column of item 2, 239.
    EXPECT_EQ(m_header->GetDropWindow()->GetScreenPosition().x, At(239 - 6).x) << "on the divider after item 2";
    EXPECT_TRUE(SaveWindowScreenshot(m_frame->GetScreenRect().Inflate(0, 20), Shot("flat_header_drag.png")));
    wxUIActionSimulator().MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !m_header->IsDragging(); }));
    // Item 0 leaves its place and goes in front of the item that stood at order 3. The array lists
    // item numbers in display order; the items keep their numbers.
    EXPECT_EQ(m_header->GetOrderArray(), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(m_events, (std::vector<std::string>{"begin 0", "end 0"}));
    EXPECT_EQ(m_header->GetDropWindow(), nullptr);
}

TEST_F(FlatHeaderWindow, DroppingOnItsOwnDividerOrOutsideChangesNothing)
{
    // Item 1 spans 80 to 159 with its middle at 120. Dropping it at its own right edge would
    // change nothing, so there is no drop order and no marker, although the drag has begun.
    Drag(120, {140, 150}); // item 1's right half: its own right divider
    ASSERT_TRUE(PumpUntil([&] { return m_header->IsDragging(); }));
    EXPECT_EQ(m_header->GetDropOrder(), -1);
    EXPECT_EQ(m_header->GetDropWindow(), nullptr);
    wxUIActionSimulator sim;
    // The header is 21 pixels high, so y 40 is outside it.
    sim.MouseMove(m_header->ClientToScreen(wxPoint(150, 40))); // below the header
    PumpFor(50ms);
    sim.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !m_header->IsDragging(); }));
    EXPECT_EQ(m_header->GetOrderArray(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(FlatHeaderWindow, ADividerResizesItsColumnAndNoDragStartsWithoutTheStyle)
{
    // The press at x 80 is on the divider between items 0 and 1 and counts for the item on its
    // left. Moving 20 pixels widens item 0 from 80 to 100.
    Drag(80, {90, 100});
    ASSERT_TRUE(PumpUntil([&] { return m_header->GetItem(0).width == 100; }));
    wxUIActionSimulator().MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !m_header->IsTrackingDivider(); }));
    EXPECT_FALSE(m_header->IsDragging());

    // The style is taken away while the header is shown, so it must be looked up when a drag would
    // start and not just at creation.
    m_header->SetWindowStyleFlag(m_header->GetWindowStyleFlag() & ~CFlatHeaderCtrl::kDragDropStyle);
    // After the resize item 1 spans 100 to 179, so x 140 is its middle and clear of the dividers.
    // The press counts for the item and could have become a drag.
    Drag(140, {200, 260});
    EXPECT_FALSE(m_header->IsDragging());
    wxUIActionSimulator().MouseUp();
    // An unwanted drag event would have arrived by the time this motion does, so the empty list is
    // conclusive.
    SettleInput(m_header);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(FlatHeaderWindow, TheHotDividerIsPlacedByOrderOrByPoint)
{
    // The fourth item spans 240 to 319 with its middle at 280, so 250 is in its left half and
    // names the place in front of it.
    EXPECT_EQ(m_header->SetHotDividerAt(At(250)), 3) << "left half of the fourth item";
    ASSERT_NE(m_header->GetDropWindow(), nullptr);
    EXPECT_EQ(m_header->SetHotDividerAt(At(300)), 4) << "right half of the last item";
    // After the last item the marker is centred on its right edge, 320, and not one pixel to the
    // left as between two items.
    EXPECT_EQ(m_header->GetDropWindow()->GetScreenPosition().x, At(320 - 6).x);
    // 335 is past the last item; the marker from the call before has to disappear.
    EXPECT_EQ(m_header->SetHotDividerAt(At(335)), -1) << "no item";
    EXPECT_EQ(m_header->GetDropWindow(), nullptr);
    // With four items 5 is still accepted for showing, and 6 is not. The order is returned
    // unchanged in both cases, so the return value does not tell whether a marker is shown.
    EXPECT_EQ(m_header->SetHotDivider(5), 5);
    EXPECT_NE(m_header->GetDropWindow(), nullptr) << "orders up to the count + 1 show";
    EXPECT_EQ(m_header->SetHotDivider(6), 6);
    EXPECT_EQ(m_header->GetDropWindow(), nullptr);
}

TEST_F(FlatHeaderWindow, ASystemColourChangeFollowsTheButtonColours)
{
    // The event is made by hand and given straight to the header, so the desktop's own colours
    // need not change.
    wxSysColourChangedEvent event;
    event.SetEventObject(m_header);
    m_header->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(m_header->m_clrHilite, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    EXPECT_EQ(m_header->m_clrBack, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The shadow colour is not taken from the system and keeps its fixed value.
    EXPECT_EQ(m_header->m_clrShadow, wxColour(56, 100, 169));
}

// ------------------------------------------------------------ side-bar menu

TEST(SideBarMenuWindow, ShowsTheBarAndSendsTheChosenItem)
{
    FramePtr<wxFrame> owner = MakeFrame({460, 360}, {120, 60});
    ShowAndSettle(owner.get());
    std::vector<int> chosen;
    // The menu reports a choice as an ordinary menu event to its owner. The ids are collected in a
    // list, so a choice sent twice would show.
    owner->Bind(wxEVT_MENU, [&](wxCommandEvent &e) { chosen.push_back(e.GetId()); });

    auto *menu = new CSideBarMenu(owner.get());
    menu->SetSideBarText("항\n\n목");
    menu->AppendItem(101, "이름");
    // The entry with an empty text becomes a separator but still takes up an index, so the phone
    // number item is at index 2.
    menu->AppendItem(0, "");
    menu->AppendItem(102, "전화번호");
    menu->AppendItem(103, kNoFieldTitle);
    menu->ShowAt(owner->GetScreenPosition() + wxPoint(10, 10));
    ASSERT_TRUE(PumpUntil([&] { return menu->IsShownOnScreen(); }));
    PumpFor(200ms);
    EXPECT_EQ(menu->GetItemRect(1).height, 8) << "a separator";

    wxUIActionSimulator sim;
    const wxRect item = menu->GetItemRect(2);
    // x 60 is right of the bar, which takes up the first 20 pixels, and inside the item's own
    // area.
    sim.MouseMove(menu->ClientToScreen(wxPoint(60, item.y + item.height / 2)));
    ASSERT_TRUE(PumpUntil([&] { return menu->GetSelectedIndex() == 2; }));
    const wxColour selected(kSideBarSelectedBack.r, kSideBarSelectedBack.g, kSideBarSelectedBack.b);
    // Just right of the bar and one pixel below the item's upper edge the point is clear of the
    // text, so it shows the selection colour alone.
    EXPECT_TRUE(ScreenShows(menu->ClientToScreen(wxPoint(24, item.y + 1)), selected));
    // The bar: dark blue at the top to white at the bottom, 20 pixels wide.
    const int height = menu->GetClientSize().y;
    // Top, middle and bottom are checked at x 19, the last column of the bar. The expected colours
    // depend on the real height of the menu, which varies with the font.
    for (const int y : {1, height / 2, height - 1}) {
        const HeaderRgb expected = SideBarGradient(y, height);
        EXPECT_TRUE(ScreenShows(menu->ClientToScreen(wxPoint(19, y)), wxColour(expected.r, expected.g, expected.b)))
            << y;
    }
    // x 20 is the first column after the bar, so together with the check at 19 this pins the bar's
    // width.
    EXPECT_TRUE(ScreenShows(menu->ClientToScreen(wxPoint(20, 1)), wxColour(kSideBarItemBack.r, kSideBarItemBack.g,
                                                                           kSideBarItemBack.b)));
    EXPECT_TRUE(SaveWindowScreenshot(menu->GetScreenRect(), Shot("side_bar_menu.png")));

    // The pointer still rests on item 2, so the click chooses that one.
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<int>{102});
    ASSERT_TRUE(PumpUntil([&] { return !menu->IsShown(); }));
    // After a choice the menu is hidden but not destroyed, so the test removes it.
    menu->Destroy();
}

// --------------------------------------------------------- image combo box

TEST(ImageComboWindow, ItemsShowTheirImageAtTheRight)
{
    FramePtr<wxFrame> frame = MakeFrame({460, 440}, {200, 50});
    auto *combo = new CImageComboBox(frame.get(), wxID_ANY, {10, 10}, {180, 24});
    // The numbers are the width and height of one image; the pictures in the bitmap are counted by
    // that size. The colour is the one that stands for see-through.
    EXPECT_TRUE(combo->SetImageList(IDB_COMBO_MARK_STATE, 13, 12, wxColour(255, 0, 255)));
    EXPECT_EQ(combo->GetImageCount(), 2);
    EXPECT_EQ(combo->GetImageSize(), wxSize(13, 12));
    combo->Append(wxString::FromUTF8("전체"));
    combo->Append(wxString::FromUTF8("수신"));
    combo->Append(wxString::FromUTF8("그림 없음"));
    combo->SetItemData(0, 0);
    combo->SetItemData(1, 1);
    // The item data is the number of the image to draw. With two images 7 names none, so this item
    // shows its text alone, but the value is kept as given.
    combo->SetItemData(2, 7);
    combo->SetSelection(1);
    ShowAndSettle(frame.get());
    EXPECT_EQ(combo->GetItemData(2), 7);

    combo->Popup();
    ASSERT_TRUE(PumpUntil([&] { return combo->IsPopupShown(); }));
    // Being shown comes before being painted, so the popup gets time to draw before the picture is
    // taken.
    PumpFor(300ms);
    wxWindow *popup = combo->GetPopupWindow();
    ASSERT_NE(popup, nullptr);
    // The picture covers the field of 24 pixels and the popup, taken to hang right below it.
    EXPECT_TRUE(SaveWindowScreenshot(wxRect(combo->GetScreenPosition(), wxSize(180, 24 + popup->GetSize().y)),
                                     Shot("image_combo.png")));
    combo->Dismiss();
    PumpUntil([&] { return !combo->IsPopupShown(); });
}

// The filters of the history pages give every item the first image of the
// 1 x 8 line list: that image is see-through, so no mark stands after the
// text like a stray "|".
TEST(ImageComboWindow, TheLineListsFirstImageLeavesNoMarkAfterTheText)
{
    FramePtr<wxFrame> frame = MakeFrame({300, 120}, {200, 50});
    auto *combo = new CImageComboBox(frame.get(), wxID_ANY, {10, 10}, {112, 18});
    combo->SetImageList(IDB_COMBO_MARK_LINE, 1, 8, wxColour(255, 0, 255));
    ASSERT_EQ(combo->GetImageCount(), 2);
    // The text starts with a blank, which is part of its width. The same string is measured
    // further down, so both have to match.
    combo->Append(wxString::FromUTF8(" 통화구분"));
    combo->SetSelection(0);
    auto *other = new wxButton(frame.get(), wxID_ANY, "x", {10, 60});
    ShowAndSettle(frame.get());
    // The focus goes to another control, so the field is drawn in its resting state without a
    // highlight that could be taken for a mark.
    other->SetFocus();
    PumpFor(300ms);
    const wxSize client = combo->GetClientSize();
    // The drop-down button is cut off at the right, since its arrow and edges would count as
    // marks.
    const wxRect field(combo->ClientToScreen(wxPoint(0, 0)), wxSize(client.x - combo->GetButtonSize().x, client.y));
    const wxImage shown = CaptureScreen(field);
    ASSERT_TRUE(shown.IsOk());
    EXPECT_TRUE(SaveWindowScreenshot(combo->GetScreenRect(), Shot("image_combo_line_filter.png")));
    // A mark is a column of at least 6 pixels of one colour that is not the
    // item's white background, away from the field's frame.
    const int textEnd = 3 + combo->GetTextExtent(wxString::FromUTF8(" 통화구분")).x + 2;
    // The text begins 3 pixels in, and 2 more are allowed after it. If less than 6 columns were
    // left to search, a count of zero would mean little, so the test stops here.
    ASSERT_LT(textEnd, shown.GetWidth() - 6);
    int marks = 0;
    // Three columns at the right and two rows at the top and bottom are left out, as the field's
    // frame may run there.
    for (int x = textEnd; x < shown.GetWidth() - 3; ++x) {
        int run = 0;
        for (int y = 2; y < shown.GetHeight() - 2; ++y) {
            const wxColour c = ImagePixel(shown, x, y);
            const wxColour above = ImagePixel(shown, x, y - 1);
            const bool same = c == above && c != *wxWHITE;
            // Counts equal neighbours, one less than the pixels in the run. White ends a run, so
            // the plain background never builds one up.
            run = same ? run + 1 : 0;
            if (run + 1 >= 6)
                ++marks;
        }
    }
    EXPECT_EQ(marks, 0);
}

} // namespace
