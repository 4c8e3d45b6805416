// The shared controls as windows under a display: real pointer and key
// input through wxUIActionSimulator (XTest), the toast's life, the tray
// where none exists, and a screenshot of the skins in place.
#include "CHoverButton.h"
#include "CMouseCapture.h"
#include "CPostedMessageEvent.h"
#include "CToastDlg.h"
#include "CTrayIconHelper.h"
#include "Q_Edit.h"
#include "ScreenCapture.h"
#include "ShownTooltips.h"
#include "gtk_symbols.h"
#include "gui_test_support.h"
#include "skin_bitmap.h"
#include "skin_bitmap_cache.h"
#include "skin_names.h"
#include "skin_path.h"
#include "toast_layout.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/button.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The ids the two login buttons are made with. The click tests compare them with the ids that the
// frame's button handler has recorded.
constexpr int kIdLogin = 1014;
constexpr int kIdJoin = 1016;

// A window whose body is a skin picture, or a plain colour.
class SkinnedFrame : public wxFrame {
public:
    SkinnedFrame(const wxPoint &pos, const wxSize &size, unsigned backgroundId, wxColour fill = *wxWHITE)
        : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("컨트롤 시험"), pos, size,
                  wxFRAME_NO_TASKBAR | wxBORDER_NONE),
          m_fill(fill)
    {
        // An id of 0 loads nothing: m_background stays invalid and the paint handler shows the
        // fill colour alone.
        if (backgroundId != 0)
            m_background = LoadSkinBitmap(backgroundId);
        // Borderless: the size given is the client size. (SetClientSize on a
        // top-level window before it shows leaves it 1 x 1 under an X server
        // without a window manager.)
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        // The whole client area is cleared to the fill colour first, so the fill shows wherever
        // the picture is transparent or does not reach. Nothing else erases the background,
        // because the paint style turns the toolkit's own erasing off.
        Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
            wxAutoBufferedPaintDC dc(this);
            dc.SetBackground(wxBrush(m_fill));
            dc.Clear();
            if (m_background.IsOk()) {
                if (m_stretch) {
                    // The picture is scaled anew at each paint from the untouched original, so
                    // repeated paints do not add up their losses. Width and height are scaled
                    // apart, without keeping the proportions.
                    const wxImage scaled = m_background.ConvertToImage().Scale(GetClientSize().x, GetClientSize().y);
                    dc.DrawBitmap(wxBitmap(scaled), 0, 0, true);
                } else {
                    dc.DrawBitmap(m_background, 0, 0, true);
                }
            }
        });
        Bind(HV_EVT_POSTED_MESSAGE, [this](CPostedMessageEvent &event) { posted.push_back(event.GetMessage()); });
    }
    // Only sets the flag and asks for no repaint, so call it before the frame is shown, or refresh
    // the frame afterwards.
    void SetStretch(bool stretch) { m_stretch = stretch; }

    std::vector<unsigned> posted;

private:
    wxBitmap m_background;
    wxColour m_fill;
    bool m_stretch = false;
};

// Writes a colour as text in CSS form for the failure messages, so that a failed pixel check tells
// which colour was found.
std::string Describe(const wxColour &c)
{
    return std::string(c.GetAsString(wxC2S_CSS_SYNTAX).utf8_str());
}

// A frame with the login picture and two of its buttons, for tests that compare a button's state
// with the pixels on the screen. The expected colours come from the strip file, which is decoded
// here a second time into m_strip, so they do not depend on what the button itself has loaded or
// drawn.
class HoverButtonWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame.reset(new SkinnedFrame({40, 40}, {328, 260}, IDB_LOGIN_BACKGROUND));
        m_login = new CHoverButton(m_frame.get(), kIdLogin, {205, 112});
        m_join = new CHoverButton(m_frame.get(), kIdJoin, {53, 162});
        ASSERT_TRUE(m_login->LoadBitmap(IDB_LOGIN_BTN_LOGIN));
        ASSERT_TRUE(m_join->LoadBitmap(IDB_LOGIN_BTN_JOIN));
        // Button events are command events and travel up to the parent, so one handler on the
        // frame hears both buttons. m_clicked keeps the ids in the order of the clicks; an empty
        // list means that no click has arrived.
        m_frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent &event) { m_clicked.push_back(event.GetId()); });
        ShowAndSettle(m_frame.get());
        m_strip.LoadFile(wxString::FromUTF8(SkinPath("login_btn_login.png")), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(m_strip.IsOk());
    }

    // Waits until every input sent so far has been handled: X delivers
    // input in order, so once a later pointer move has reached the join
    // button, the earlier presses and releases have been seen.
    void Settle()
    {
        // A failed ASSERT in here ends this helper alone; the calling test is marked as failed but
        // goes on with its next line.
        ASSERT_TRUE(MovePointerUntil(Centre(m_join), [this] { return m_join->IsHover(); }));
        // Leaves the join button again, so that the next call starts from an unhovered button and
        // really waits for a new move. The point (20, 60) lies above both buttons, so the pointer
        // ends over the bare frame.
        ASSERT_TRUE(MovePointerUntil(m_frame->GetScreenPosition() + wxPoint(20, 60), [this] { return !m_join->IsHover(); }));
    }

    wxPoint Centre(wxWindow *window) const
    {
        // In screen coordinates, as the pointer simulator needs them. For the login button, 70 x
        // 43 at (205, 112), the result is 35 right and 21 down from its corner, that is (240, 133)
        // within the frame.
        const wxRect r = window->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The colour the strip holds at (x, y) of the given cell.
    wxColour StripPixel(HoverCell cell, int x, int y) const
    {
        // Takes the cell's number as its place in the strip, so the values of HoverCell have to
        // follow the order of the cells. The 70 is the login button's cell width, which ties this
        // helper to that strip: in the cell of value 2, x = 4 is read from column 144.
        return ImagePixel(m_strip, static_cast<int>(cell) * 70 + x, y);
    }

    FramePtr<SkinnedFrame> m_frame;
    // The frame owns its child windows and destroys them with itself, so these two are plain
    // pointers that must not be deleted or used after m_frame is reset.
    CHoverButton *m_login = nullptr;
    CHoverButton *m_join = nullptr;
    wxImage m_strip;
    std::vector<int> m_clicked;
};

TEST_F(HoverButtonWindow, LoadingAStripSizesTheButtonToOneCell)
{
    EXPECT_EQ(m_login->GetSize(), wxSize(70, 43));
    EXPECT_EQ(m_login->GetCellSize(), wxSize(70, 43));
    EXPECT_EQ(m_login->GetPosition(), wxPoint(205, 112));
    EXPECT_EQ(m_join->GetSize(), wxSize(84, 21));
    // On the stack, this button is destroyed at the end of the test, before the fixture's frame,
    // and takes itself out of the frame's children. The number 99999 belongs to none of the skins,
    // so loading has to fail and leave the cell size at zero.
    CHoverButton unknown(m_frame.get(), wxID_ANY, {0, 0});
    EXPECT_FALSE(unknown.LoadBitmap(99999u));
    EXPECT_EQ(unknown.GetCellSize(), wxSize(0, 0));
}

// Follows one button from loading to its first paint. The cell size has to be known straight after
// LoadBitmap, since the layout depends on it, while the pictures may come only with the first
// paint.
TEST_F(HoverButtonWindow, AStripIsDecodedWhenItsButtonIsFirstPaintedNotBefore)
{
    // A page that is made but not shown, as the main window's other tabs.
    auto *page = new wxPanel(m_frame.get(), wxID_ANY, {0, 0}, {328, 260});
    page->Hide();
    auto *button = new CHoverButton(page, wxID_ANY, {10, 10});
    ASSERT_TRUE(button->LoadBitmap(IDB_LOGIN_BTN_JOIN));
    EXPECT_EQ(button->GetCellSize(), wxSize(84, 21)) << "the size comes from the file's header";
    // Gives the event loop time to run, so that a decode set off by anything other than painting
    // would have happened before the next check.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(button->HoldsStripPictures());
    page->Show();
    page->Refresh();
    // Waits instead of checking at once, because Show and Refresh only ask for a paint; it takes
    // place when the event loop runs.
    EXPECT_TRUE(PumpUntil([button] { return button->HoldsStripPictures(); }));
    // The buttons shown from the start have theirs.
    EXPECT_TRUE(m_login->HoldsStripPictures());
}

// Takes one button through hover, press, click and leaving. At each stage both the cell the button
// reports and the pixel on the screen are checked, so a right state with a missing repaint fails
// as well.
TEST_F(HoverButtonWindow, PointerHoverPressAndClickShowTheirCellsAndSendTheId)
{
    wxUIActionSimulator sim;
    const wxPoint probe = m_login->GetScreenPosition() + wxPoint(4, 22); // beside the caption
    EXPECT_FALSE(m_login->GetCursor().IsOk()) << "the hand is set when the mouse first comes over the button";
    // The state is polled after the move, because the pointer events reach the button only through
    // the event loop.
    ASSERT_TRUE(MovePointerUntil(Centre(m_login), [&] { return m_login->IsHover(); }));
    EXPECT_EQ(m_login->GetCurrentCell(), HoverCell::Hover);
    ASSERT_TRUE(m_login->GetCursor().IsOk());
    // The value of GDK_HAND2, written out here because the test looks its GDK function up by name
    // at run time and includes no GDK header.
    constexpr int kGdkHand2 = 60;
    EXPECT_EQ(gtk_symbols::Lookup<int (*)(void *)>("gdk_cursor_get_cursor_type")(m_login->GetCursor().GetCursor()),
              kGdkHand2);
    EXPECT_TRUE(ScreenShows(probe, StripPixel(HoverCell::Hover, 4, 22))) << Describe(ScreenPixel(probe));

    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return m_login->IsPressed(); }));
    EXPECT_EQ(m_login->GetCurrentCell(), HoverCell::Pressed);
    EXPECT_TRUE(ScreenShows(probe, StripPixel(HoverCell::Pressed, 4, 22))) << Describe(ScreenPixel(probe));
    EXPECT_TRUE(m_clicked.empty()) << "a press alone is no click";

    sim.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !m_clicked.empty(); }));
    EXPECT_EQ(m_clicked, std::vector<int>{kIdLogin});
    EXPECT_TRUE(m_login->HasFocus()) << "a click takes the focus, as a push button does";

    // Waits for both buttons: the login button has to have seen the pointer leave and the join
    // button has to have seen it arrive before the normal face is checked.
    ASSERT_TRUE(MovePointerUntil(Centre(m_join), [&] { return !m_login->IsHover() && m_join->IsHover(); }));
    EXPECT_EQ(m_login->GetCurrentCell(), HoverCell::Normal);
    EXPECT_TRUE(ScreenShows(probe, StripPixel(HoverCell::Normal, 4, 22))) << Describe(ScreenPixel(probe));
}

// A click that asks first (a box over a disabled window: a disabled window
// hears no leave) and then hides the button's window, as 로그아웃 does:
// shown again with the pointer elsewhere, the button shows its normal face.
TEST_F(HoverButtonWindow, AButtonShownAgainAwayFromThePointerIsNotHovered)
{
    const wxPoint away = m_frame->GetScreenPosition() + wxPoint(20, 60);
    wxUIActionSimulator sim;
    // Bound after the fixture's handler, so it runs first. The Skip at its end passes the event on
    // to that handler, which records the click too.
    m_frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent &event) {
        if (event.GetId() == kIdLogin) {
            {
                // Disables the program's windows for the length of this block, as a modal box
                // would. The pointer goes away inside the block, so the button hears nothing of it
                // and still takes itself for hovered when the block ends and the frame is hidden.
                wxWindowDisabler box;
                sim.MouseMove(away);
                PumpUntil([&] { return wxGetMousePosition() == away; });
            }
            m_frame->Hide();
        }
        event.Skip();
    });
    // Worked out while the frame is visible. The frame is shown again without being moved, so the
    // same screen point still lies on the button.
    const wxPoint probe = m_login->GetScreenPosition() + wxPoint(4, 22);
    ASSERT_TRUE(MovePointerUntil(Centre(m_login), [&] { return m_login->IsHover(); }));
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->IsShown(); }));
    ShowAndSettle(m_frame.get());
    EXPECT_TRUE(PumpUntil([&] { return ScreenShows(probe, StripPixel(HoverCell::Normal, 4, 22)); }))
        << Describe(ScreenPixel(probe));
    EXPECT_FALSE(m_login->IsHover());
    SaveWindowScreenshot(m_frame->GetScreenRect(), TestOutputFolder() + "/hover_button_shown_again.png");
}

TEST_F(HoverButtonWindow, ReleasingAwayFromTheButtonDoesNotClick)
{
    wxUIActionSimulator sim;
    ASSERT_TRUE(MovePointerUntil(Centre(m_login), [&] { return m_login->IsHover(); }));
    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return m_login->IsPressed(); }));
    // The button has to drop its pressed state when the pointer leaves, before the release; the
    // release then happens over the bare frame.
    ASSERT_TRUE(MovePointerUntil(m_frame->GetScreenPosition() + wxPoint(20, 60), [&] { return !m_login->IsPressed(); }))
        << "leaving clears the pressed face";
    sim.MouseUp();
    // Needed before a check that nothing happened: without it the list could be empty merely
    // because the release had not been handled yet.
    Settle();
    EXPECT_TRUE(m_clicked.empty());
}

TEST_F(HoverButtonWindow, MagentaPixelsShowTheWindowBehind)
{
    // The strip's top-left corner is magenta: the login body shows there.
    ASSERT_EQ(StripPixel(HoverCell::Normal, 0, 0), wxColour(255, 0, 255)) << Describe(StripPixel(HoverCell::Normal, 0, 0));
    const wxImage background(wxString::FromUTF8(SkinPath("login_bg.png")), wxBITMAP_TYPE_PNG);
    // The frame draws the picture unscaled from its own corner, and the button stands at (205,
    // 112). So this pixel of the picture is the one that lies under the button's top-left corner.
    const wxColour behind = ImagePixel(background, 205, 112);
    EXPECT_TRUE(ScreenShows(m_login->GetScreenPosition(), behind)) << Describe(ScreenPixel(m_login->GetScreenPosition()));
}

// Checks which state wins when several apply. A check mark goes before being disabled, and with
// the check removed and the button enabled the normal face returns. The second argument of
// SetCheck is kept as it was given, whether the button is checked or not.
TEST_F(HoverButtonWindow, DisabledAndCheckedFaces)
{
    m_login->Enable(false);
    EXPECT_EQ(m_login->GetCurrentCell(), HoverCell::Disabled);
    const wxPoint probe = m_login->GetScreenPosition() + wxPoint(4, 22);
    EXPECT_TRUE(ScreenShows(probe, StripPixel(HoverCell::Disabled, 4, 22))) << Describe(ScreenPixel(probe));
    m_login->SetCheck(1, 2);
    EXPECT_EQ(m_login->GetCurrentCell(), HoverCell::Pressed) << "checked shows pressed even when disabled";
    EXPECT_EQ(m_login->GetCheckArgument(), 2);
    m_login->Enable(true);
    m_login->SetCheck(0, 3);
    EXPECT_EQ(m_login->GetCurrentCell(), HoverCell::Normal);
    EXPECT_EQ(m_login->GetCheck(), 0);
    EXPECT_EQ(m_login->GetCheckArgument(), 3);

    // A disabled button takes no click.
    m_login->Enable(false);
    // Settle can follow here because it watches the join button, which is still enabled; the login
    // button could not serve as a sign that the click has been handled.
    wxUIActionSimulator sim;
    sim.MouseMove(Centre(m_login));
    sim.MouseClick();
    Settle();
    EXPECT_TRUE(m_clicked.empty());
}

// Covers the two ways to click without the mouse: the space key goes to the button with the focus,
// while PostClick needs none. The join button has the focus throughout, yet the second id is the
// login button's.
TEST_F(HoverButtonWindow, SpaceAndAPostedClickSendTheId)
{
    m_join->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return m_join->HasFocus(); }));
    wxUIActionSimulator sim;
    sim.MouseMove(m_frame->GetScreenPosition() + wxPoint(20, 60)); // keys go where the pointer is without a window manager
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return !m_clicked.empty(); }));
    EXPECT_EQ(m_clicked, std::vector<int>{kIdJoin});

    m_login->PostClick();
    EXPECT_EQ(m_clicked.size(), 1u) << "a posted click waits for the event loop";
    ASSERT_TRUE(PumpUntil([&] { return m_clicked.size() == 2; }));
    EXPECT_EQ(m_clicked.back(), kIdLogin);
}

TEST_F(HoverButtonWindow, TooltipIsAddedOnceAndUpdated)
{
    m_login->SetToolTipText(nullptr);
    EXPECT_EQ(m_login->GetToolTip(), nullptr);
    const std::string first = "로그인";
    m_login->SetToolTipText(&first, true);
    ASSERT_NE(m_login->GetToolTip(), nullptr);
    // The address is kept to tell an update from a replacement: after the next call the button
    // must still hold this very tooltip object with the new text.
    wxToolTip *tip = m_login->GetToolTip();
    m_login->SetToolTipText("로그인 하기");
    EXPECT_EQ(m_login->GetToolTip(), tip) << "the second call updates the same tooltip";
    EXPECT_EQ(std::string(m_login->GetToolTipText().utf8_str()), "로그인 하기");
    // Switching the tooltip off removes the object from the window, but the button still remembers
    // the text it was given.
    m_login->SetToolTipText("숨김", false);
    EXPECT_EQ(m_login->GetToolTip(), nullptr);
    EXPECT_EQ(m_login->GetToolTipTextUtf8(), "숨김");
}

// A tooltip goes when its window is clicked or a window opens while it
// shows, and stays away while the pointer rests there, however the hand
// moves over the window meanwhile (the toolkit would show it again over the
// window just opened); once the pointer has left and come back it shows
// again. For a skinned button and for a plain window with a tooltip.
TEST_F(HoverButtonWindow, ATooltipGoesAtAClickOrAWindowOpeningAndStaysAwayUntilThePointerLeaves)
{
    // Covers x 20 to 80 and y 100 to 140 of the frame. The resting point (20, 60) used below lies
    // above it, so going there leaves the panel as well as the login button.
    auto *plain = new wxPanel(m_frame.get(), wxID_ANY, {20, 100}, {60, 40});
    plain->SetBackgroundColour(wxColour(90, 160, 90));
    plain->SetToolTip(wxString::FromUTF8("보통 창의 안내"));
    m_login->SetToolTipText(std::string("로그인"));
    // The window a click opens: beside the pointer, where the tooltip shows.
    FramePtr<wxFrame> opened;
    // The new window's corner lies 8 right of and 4 below the centre, where the pointer rests. It
    // opens close enough to cover the tooltip's place, but the pointer stays over the window under
    // test. Each call replaces the window opened before.
    const auto open = [&](wxWindow *from) {
        const wxRect r = from->GetScreenRect();
        opened.reset(new wxFrame(m_frame.get(), wxID_ANY, "opened", wxPoint(r.x + r.width / 2 + 8, r.y + r.height / 2 + 4),
                                 wxSize(200, 120), wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT));
        opened->SetBackgroundColour(*wxWHITE);
        opened->Show();
    };
    m_login->Bind(wxEVT_BUTTON, [&](wxCommandEvent &event) {
        open(m_login);
        event.Skip();
    });
    // A plain panel sends no button event, so the release of the left button stands for its click.
    plain->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent &event) {
        open(plain);
        event.Skip();
    });
    struct Case {
        const char *name;
        wxWindow *window;
        bool bClick; // otherwise the window opens while the pointer rests
    } cases[] = {{"skinned button", m_login, true}, {"plain window", plain, true}, {"skinned button", m_login, false}};
    const wxPoint away = m_frame->GetScreenPosition() + wxPoint(20, 60);
    wxUIActionSimulator sim;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.bClick ? ", clicked" : ", a window opens"));
        // Each case starts with no tooltip on the screen, otherwise one left from the case before
        // could pass for the new one.
        ASSERT_TRUE(MovePointerUntil(away, [&] { return ShownTooltips() == 0; }));
        const wxPoint on = Centre(c.window);
        sim.MouseMove(on);
        ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == on; }));
        ASSERT_TRUE(PumpUntil([] { return ShownTooltips() > 0; })) << "the tooltip shows before";
        // Counts how often the toolkit asks this window for its tooltip. Made once the tooltip is
        // up, it lets the loop below wait for real queries instead of a fixed time.
        const CTooltipQueryCounter asked(c.window->GetConnectWidget());
        if (c.bClick)
            sim.MouseClick();
        else
            open(c.window);
        ASSERT_TRUE(PumpUntil([&] { return opened && opened->IsShownOnScreen(); }));
        EXPECT_TRUE(PumpUntil([] { return ShownTooltips() == 0; })) << "the tooltip stayed";
        // The hand moves a little over the window: the toolkit asks about
        // the tooltip as the pointer moves, and again when it would show it.
        for (int nStep = 1; nStep <= 3; ++nStep) {
            const int nAsked = asked.Count();
            // Steps 1, 2 and 3 go to offsets (1, 0), (0, 1) and (1, 0). Each differs from the
            // place before, so each one makes a motion event, and none goes further than a pixel
            // from the centre.
            sim.MouseMove(on + wxPoint(nStep % 2, 1 - nStep % 2));
            // Two more queries mean that the toolkit has had its chance to show the tooltip again;
            // a tooltip that does appear ends the wait early. The result is not used, since the
            // check that follows decides in either case.
            PumpUntil([&] { return asked.Count() >= nAsked + 2 || ShownTooltips() > 0; });
            EXPECT_EQ(ShownTooltips(), 0) << "the tooltip came back over the window opened, move " << nStep;
        }
        SaveWindowScreenshot(m_frame->GetScreenRect().Union(opened->GetScreenRect()),
                             TestOutputFolder() + "/tooltip_after_" + (c.bClick ? "click_" : "opening_") +
                                 (c.window == plain ? "plain" : "button") + ".png");
        opened.reset();
        // Away and back, the window seeing the pointer away first: the
        // tooltip is the window's again.
        bool bSeenAway = false;
        // Kept in a variable because Unbind needs the same function object that was bound; a
        // second lambda with the same body would not be found.
        const auto seen = [&](wxMouseEvent &event) {
            bSeenAway = true;
            event.Skip();
        };
        m_frame->Bind(wxEVT_MOTION, seen);
        // Waits for a motion event on the frame itself, not just for the pointer's position: the
        // position can be right before the program has been told about the move.
        ASSERT_TRUE(MovePointerUntil(away, [&] { return bSeenAway; }));
        m_frame->Unbind(wxEVT_MOTION, seen);
        sim.MouseMove(on);
        EXPECT_TRUE(PumpUntil([] { return ShownTooltips() > 0; })) << "the tooltip never came back";
    }
    // Leaves the window under test, so that no tooltip is left on the screen when the fixture is
    // taken down.
    MovePointerUntil(away, [] { return ShownTooltips() == 0; });
}

TEST_F(HoverButtonWindow, BlinkEndsOnTheNormalBitmap)
{
    // Blinks with the picture of another button. When the blinking ends, both the pixels and the
    // cell size have to be the login strip's own again, so a button left on the other picture or
    // resized to it is caught.
    ASSERT_TRUE(m_login->StartBlink(IDB_PROGRESS_BTN_CANCEL, 20, 3));
    EXPECT_TRUE(m_login->IsBlinking());
    ASSERT_TRUE(PumpUntil([&] { return !m_login->IsBlinking(); }));
    const wxPoint probe = m_login->GetScreenPosition() + wxPoint(4, 22);
    EXPECT_TRUE(ScreenShows(probe, StripPixel(HoverCell::Normal, 4, 22))) << Describe(ScreenPixel(probe));
    EXPECT_EQ(m_login->GetCellSize(), wxSize(70, 43));
}

TEST_F(HoverButtonWindow, CaptionIsDrawnOverTheCell)
{
    // The caption is centred in the 420 x 100 cell; the frame shows its left
    // 300 x 60.
    auto *frame = new CHoverButton(m_frame.get(), wxID_ANY, {20, 190});
    ASSERT_TRUE(frame->LoadBitmap(IDB_MAIN_NOTICE_FRAME));
    frame->SetTextFont(14, true, "돋움");
    frame->m_strText = "캡션";
    frame->m_clrText = wxColour(0, 0, 0);
    frame->m_clrBack = wxColour(255, 255, 0);
    frame->Refresh();
    int yellow = 0;
    int dark = 0;
    // The counts are set back to zero at each attempt, because the condition is tried again until
    // it holds or three seconds are over. The last attempt's counts stay in the outer variables
    // for the two checks below.
    PumpUntil([&] {
        // The captured piece is centred on the caption: the middle of the 420 x 100 cell is (210,
        // 50), and 110 + 200 / 2 and 30 + 40 / 2 give the same point.
        const wxImage shot = CaptureScreen(wxRect(frame->GetScreenPosition() + wxPoint(110, 30), wxSize(200, 40)));
        yellow = 0;
        dark = 0;
        // A capture that failed has no rows to count, so both counts stay at zero and the next
        // attempt takes a new one.
        for (int y = 0; shot.IsOk() && y < shot.GetHeight(); ++y) {
            for (int x = 0; x < shot.GetWidth(); ++x) {
                const wxColour c = ImagePixel(shot, x, y);
                yellow += c == wxColour(255, 255, 0) ? 1 : 0;
                // Adds the three channels, so the smoothed edges of a glyph count too: black gives
                // 0 and dark grey (60, 60, 60) gives 180, while the yellow band gives 510 and is
                // left out.
                dark += c.Red() + c.Green() + c.Blue() < 200 ? 1 : 0;
            }
        }
        return yellow > 100 && dark > 10;
    }, 3s);
    EXPECT_GT(yellow, 100) << "the opaque caption wipes a band in its back colour";
    EXPECT_GT(dark, 10) << "the caption's glyphs";
}

// Windows that hold the mouse give it back on every road; a wx assertion
// ("Destroying window before releasing mouse capture") fails the test.
class MouseCaptureWindow : public ::testing::Test {
protected:
    // What the toolkit does when another program takes the mouse: wx forgets
    // its holder and tells every window that held it.
    static void LoseFromOutside() { wxWindow::GTKHandleCaptureLost(); }

    void SetUp() override
    {
        m_frame.reset(new wxFrame(nullptr, wxID_ANY, "capture", {40, 40}, {200, 120}));
        m_first = new wxWindow(m_frame.get(), wxID_ANY, {0, 0}, {100, 120});
        m_second = new wxWindow(m_frame.get(), wxID_ANY, {100, 0}, {100, 120});
        ShowAndSettle(m_frame.get());
    }
    void TearDown() override
    {
        // The frame is destroyed before the check, so a capture that outlives its window shows up
        // here for each test of this fixture, in addition to the test's own checks.
        m_frame.reset();
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }

    FramePtr<wxFrame> m_frame;
    wxWindow *m_first = nullptr;
    wxWindow *m_second = nullptr;
};

TEST_F(MouseCaptureWindow, EachRoadOfTheWindowGivesTheMouseBack)
{
    struct Road {
        const char *what;
        std::function<void(wxWindow &holder, wxFrame &frame)> go;
        // Whether the callback given to CMouseCapture is expected. A release by the owner itself
        // is no news to it and must not call back; a loss for any other reason must call back
        // exactly once.
        bool tellsTheOwner;
    };
    const Road roads[] = {
        {"its own release", [](wxWindow &, wxFrame &) {}, false},
        {"the window hidden", [](wxWindow &holder, wxFrame &) { holder.Hide(); }, true},
        {"its top-level window hidden", [](wxWindow &, wxFrame &frame) { frame.Hide(); }, true},
        {"the mouse taken from outside", [](wxWindow &, wxFrame &) { LoseFromOutside(); }, true},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        // The road before may have hidden the frame or the first window, so both are shown again;
        // a window has to be visible to take the mouse.
        m_frame->Show();
        m_first->Show();
        int lost = 0;
        CMouseCapture capture(m_first, [&] { ++lost; });
        capture.Capture();
        // The second call has to change nothing. If it took the mouse again, a single release
        // would leave the first capture in place and the check for no holder would fail.
        capture.Capture(); // held already: no second capture
        ASSERT_EQ(wxWindow::GetCapture(), m_first);
        road.go(*m_first, *m_frame);
        // For the first road go does nothing and the release happens here. On the other roads the
        // capture must already have ended without any call by the owner.
        if (!road.tellsTheOwner)
            capture.Release();
        EXPECT_FALSE(capture.IsHeld());
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        EXPECT_EQ(lost, road.tellsTheOwner ? 1 : 0);
        capture.Release(); // nothing held: nothing happens
    }
}

TEST_F(MouseCaptureWindow, ADestroyedHolderLetsGoAndThoseAboveItAreToldFirst)
{
    // The first window holds the mouse under the second; the first goes.
    auto *first = new wxWindow(m_frame.get(), wxID_ANY, {0, 0}, {50, 50});
    // On the heap so that the handler below can delete it while its window is being destroyed, as
    // a member of a window class would go.
    auto *held = new CMouseCapture(first);
    first->Bind(wxEVT_DESTROY, [held, first](wxWindowDestroyEvent &event) {
        // Destroy events travel up from child windows too, so the object is compared: a child's
        // end must not delete the capture of a window that still lives, nor delete it twice.
        if (event.GetEventObject() == first)
            delete held;
        event.Skip();
    });
    int secondLost = 0;
    CMouseCapture second(m_second, [&] { ++secondLost; });
    held->Capture();
    // Takes the mouse while the first window still holds it. The toolkit keeps the holders in a
    // stack, so the second window is now on top and the first one waits beneath.
    second.Capture();
    ASSERT_EQ(wxWindow::GetCapture(), m_second);
    first->Destroy();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // The second window loses the mouse although it is not the one destroyed, because the holder
    // beneath it goes. Its owner is told once, and nobody holds the mouse afterwards.
    EXPECT_EQ(secondLost, 1);
    EXPECT_FALSE(second.IsHeld());

    // An object that outlives its window is inert.
    auto *gone = new wxWindow(m_frame.get(), wxID_ANY);
    CMouseCapture outlived(gone);
    outlived.Capture();
    gone->Destroy();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // The capture has noticed the end of its window and cleared the pointer, so a later Capture
    // has no window to work on and stays unheld.
    EXPECT_EQ(outlived.Window(), nullptr);
    outlived.Capture();
    EXPECT_FALSE(outlived.IsHeld());
}

TEST_F(MouseCaptureWindow, AButtonPressedWhenItsDialogGoesLeavesNoHolder)
{
    auto *dialog = new wxDialog(m_frame.get(), wxID_ANY, "dialog", {60, 200}, {200, 100});
    auto *button = new CHoverButton(dialog, kIdLogin, {10, 10});
    ASSERT_TRUE(button->LoadBitmap(IDB_LOGIN_BTN_LOGIN));
    ShowAndSettle(dialog);
    wxUIActionSimulator sim;
    const wxRect r = button->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    ASSERT_TRUE(MovePointerUntil(centre, [&] { return button->IsHover(); }));
    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return button->IsPressed(); }));
    // A pressed button holds the mouse, which is how it hears of a release that happens outside
    // its area. That makes the hiding and the deletion below cases of a window going while it
    // holds the mouse.
    EXPECT_EQ(wxWindow::GetCapture(), button);
    dialog->Hide();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_FALSE(button->IsPressed());
    // Ends the simulated press. The display server keeps the state of the mouse button, so without
    // this the button would still count as down for the next MouseDown.
    sim.MouseUp();
    // Shown again, the button takes the next press once it sees the pointer.
    ShowAndSettle(dialog);
    ASSERT_TRUE(MovePointerUntil(centre, [&] { return button->IsHover(); }));
    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return button->IsPressed(); }));
    // Deleted outright instead of through Destroy, which puts off the deletion of a top-level
    // window until the program is idle. The check on the next line needs the dialog gone at once,
    // with its button still pressed.
    delete dialog;
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    sim.MouseUp();
}

// A dialog with two boxes under test, a plain text box to compare with, a Cancel button and a
// skinned button that serves as a marker. Messages the boxes post to the dialog are collected in
// m_posted as pairs of the message number and its first parameter, in order of arrival.
class EditBoxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog.reset(new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("편집 시험"), {420, 40}, {320, 200}));
        m_edit = new Q_Edit(m_dialog.get(), 1013, "", {10, 10}, {200, 26});
        m_digits = new Q_Edit(m_dialog.get(), 1014, "", {10, 45}, {200, 26});
        m_plain = new wxTextCtrl(m_dialog.get(), 1015, "", {10, 80}, {200, 26});
        // With a Cancel button, Escape closes the dialog from any other control.
        new wxButton(m_dialog.get(), wxID_CANCEL, wxString::FromUTF8("취소"), {220, 10}, {80, 28});
        // Not a part of what is tested: its hover state is what Settle watches to learn that
        // earlier input has been handled.
        m_marker = new CHoverButton(m_dialog.get(), wxID_ANY, {240, 60});
        m_marker->LoadBitmap(IDB_HELP_BTN_CLOSE);
        m_dialog->Bind(HV_EVT_POSTED_MESSAGE, [this](CPostedMessageEvent &e) {
            m_posted.push_back({e.GetMessage(), e.GetWParam()});
        });
        ShowAndSettle(m_dialog.get());
    }

    // Keys go to the window under the pointer when there is no window
    // manager: the pointer rests on the dialog, the focus on the box.
    void FocusForTyping(wxWindow *box)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(m_dialog->GetScreenPosition() + wxPoint(250, 150));
        box->SetFocus();
        ASSERT_TRUE(PumpUntil([box] { return box->HasFocus(); }));
    }
    // Types and waits until the keys have been handled (see Settle).
    void Type(const char *text)
    {
        wxUIActionSimulator sim;
        sim.Text(text);
        Settle();
    }
    // Waits until every input sent so far has been handled: X delivers input
    // in order, so once a later pointer move has reached the marker button,
    // the earlier keys and clicks have been seen. The pointer then rests on
    // the dialog again, where the keys go.
    void Settle()
    {
        wxUIActionSimulator sim;
        // Remembered so that a test can go on typing or clicking where it was: Settle changes the
        // pointer's place only for the time it runs.
        const wxPoint back = wxGetMousePosition();
        ASSERT_TRUE(MovePointerUntil(m_marker->GetScreenPosition() + wxPoint(8, 8), [this] { return m_marker->IsHover(); }));
        ASSERT_TRUE(MovePointerUntil(back, [this] { return !m_marker->IsHover(); }));
    }

    FramePtr<wxDialog> m_dialog;
    Q_Edit *m_edit = nullptr;
    Q_Edit *m_digits = nullptr;
    wxTextCtrl *m_plain = nullptr;
    CHoverButton *m_marker = nullptr;
    std::vector<std::pair<unsigned, intptr_t>> m_posted;
};

TEST_F(EditBoxWindow, TypingStopsAtTheByteLimit)
{
    // Six bytes let "abcdef" through out of eight typed letters. At two bytes a syllable, four
    // syllables are 8 bytes and are cut to three, and "ab" with two syllables makes 2 + 4 = 6,
    // which leaves no room for the last "c".
    m_edit->SetByteLimit(6);
    FocusForTyping(m_edit);
    Type("abcdefgh");
    EXPECT_EQ(m_edit->GetText(), "abcdef");
    // A syllable counts two: text set by the program is cut too.
    m_edit->SetText("가나다라");
    EXPECT_EQ(m_edit->GetText(), "가나다");
    m_edit->SetText("ab가나");
    m_edit->SetInsertionPointEnd();
    Type("c");
    EXPECT_EQ(m_edit->GetText(), "ab가나") << "6 bytes already";
}

TEST_F(EditBoxWindow, PasteIsFittedToTheRules)
{
    m_digits->SetDigitsOnly(true);
    // The eleven digits fill this limit exactly, which shows the order of the two rules: the
    // digits have to be picked out first and the length cut afterwards. Cutting first would keep 4
    // bytes of syllables, a space and "010-12", and only "01012" would be left.
    m_digits->SetByteLimit(11);
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes over the data object and deletes it, so it is created with new and not
    // freed here.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("전화 010-1234-5678 입니다")));
    wxTheClipboard->Close();
    FocusForTyping(m_digits);
    wxUIActionSimulator sim;
    sim.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return !m_digits->GetText().empty(); }));
    EXPECT_EQ(m_digits->GetText(), "01012345678");
}

TEST_F(EditBoxWindow, DigitsOnlyRefusesOtherKeys)
{
    m_digits->SetDigitsOnly(true);
    FocusForTyping(m_digits);
    // The letter, the hyphen and the space are refused one by one, while the digits around them
    // still arrive, which leaves "0123".
    Type("01a2-3 ");
    EXPECT_EQ(m_digits->GetText(), "0123");
}

TEST_F(EditBoxWindow, EscapeInABoxDoesNotCloseTheDialog)
{
    FocusForTyping(m_edit);
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    // Lets the Escape key be handled first; a check made right away would find the dialog open
    // simply because the key had not come through.
    Settle();
    EXPECT_TRUE(m_dialog->IsShown());
    // The same key in a plain box closes it: the check above can fail.
    FocusForTyping(m_plain);
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !m_dialog->IsShown(); }));
}

TEST_F(EditBoxWindow, CtrlASelectsAllAndAAloneTypes)
{
    m_edit->SetText("hello");
    FocusForTyping(m_edit);
    // Puts the caret in the middle, so the expected range of 0 to 5 can only come from selecting
    // the whole text and not from a selection that starts at the caret.
    m_edit->SetInsertionPoint(2);
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    Settle();
    long from = -1;
    long to = -1;
    m_edit->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);
    // Drops the selection before typing. Otherwise the new letter would replace the selected text
    // and the result would be "a" instead of "helloa".
    m_edit->SetInsertionPointEnd();
    Type("a");
    EXPECT_EQ(m_edit->GetText(), "helloa");
}

// The box starts with a prompt that the first click clears. Text typed after that has to survive
// the second click, so the clearing may work only once, while each of the two clicks is reported
// to the owner.
TEST_F(EditBoxWindow, FirstClickClearsThePromptAndClicksNotifyTheOwner)
{
    m_edit->SetText("검색어 입력");
    m_edit->m_bClearOnClick = true;
    m_edit->m_nNotifyLButtonDown = 0x406;
    wxUIActionSimulator sim;
    const wxRect r = m_edit->GetScreenRect();
    sim.MouseMove(r.x + 20, r.y + r.height / 2);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !m_posted.empty(); }));
    EXPECT_EQ(m_edit->GetText(), "");
    wxUIActionSimulator typing;
    typing.Text("x");
    ASSERT_TRUE(PumpUntil([&] { return m_edit->GetText() == "x"; }));
    sim.MouseMove(r.x + 20, r.y + r.height / 2);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return m_posted.size() == 2; }));
    EXPECT_EQ(m_edit->GetText(), "x") << "later clicks keep the text";
    EXPECT_EQ(m_posted[0].first, 0x406u);

    // A notify value of 0 posts nothing.
    m_edit->m_nNotifyLButtonDown = 0;
    sim.MouseClick();
    // Waits until the click has gone through, because an unchanged count tells something only
    // after the click has been handled.
    Settle();
    EXPECT_EQ(m_posted.size(), 2u);
}

TEST_F(EditBoxWindow, RightClickNotifiesWithTheSelection)
{
    m_edit->SetText("0212345678");
    m_edit->m_nNotifyRButtonDown = 0x419;
    m_edit->m_bEatRButtonDown = true;
    // Selects "1234", the characters from position 2 up to but not including 6. The right click
    // below must report these two positions and not a new caret place.
    m_edit->SetSelection(2, 6);
    wxUIActionSimulator sim;
    const wxRect r = m_edit->GetScreenRect();
    // Ten pixels from the right edge, away from the selected digits at the left, so a click that
    // moved the caret before the report would change the result.
    sim.MouseMove(r.x + r.width - 10, r.y + r.height / 2);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return !m_posted.empty(); }));
    EXPECT_EQ(m_posted[0].first, 0x419u);
    // The expected value is packed by the same helper, so the test does not depend on how the two
    // positions are laid out in the parameter.
    EXPECT_EQ(m_posted[0].second, MakeSelectionParam(2, 6));
}

TEST_F(EditBoxWindow, WheelTurnsAndDroppedFilesGoToTheOwner)
{
    // Two counters tell the two hearers apart: the box has to see both turns of the wheel, the
    // owner only the one made after the flag is set.
    int ownerWheels = 0;
    int boxWheels = 0;
    wxArrayString dropped;
    m_dialog->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent &e) {
        ++ownerWheels;
        EXPECT_EQ(e.GetWheelRotation(), -120);
        EXPECT_FALSE(e.ControlDown()) << "the key flags are dropped";
    });
    m_dialog->Bind(wxEVT_DROP_FILES, [&](wxDropFilesEvent &e) {
        for (int i = 0; i < e.GetNumberOfFiles(); ++i)
            dropped.push_back(e.GetFiles()[i]);
    });
    // Bound on the box itself: runs before the box's own handling.
    m_edit->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent &e) {
        ++boxWheels;
        // Lets the event go on to the box's own handler; without it this counter would swallow the
        // turn and nothing could reach the owner.
        e.Skip();
    });
    // Sends a made-up wheel event straight to the box, one notch down with Ctrl held. The held key
    // is there so that the owner's handler can check that the flag does not come through.
    const auto turn = [this] {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(m_edit);
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.m_controlDown = true;
        m_edit->HandleWindowEvent(wheel);
    };

    turn();
    // Allows time for an event that might have been queued for the owner; a check right after the
    // turn would miss it.
    PumpFor(100ms);
    EXPECT_EQ(ownerWheels, 0) << "without the flag the box scrolls itself";
    m_edit->m_bWheelToParent = true;
    turn();
    EXPECT_TRUE(PumpUntil([&] { return ownerWheels == 1; }));
    EXPECT_EQ(boxWheels, 2);

    m_edit->EnableDropFiles();
    auto *files = new wxString[2]{wxString::FromUTF8("/tmp/주소록.xlsx"), "/tmp/b.csv"}; // the event owns them
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 2, files);
    drop.SetEventObject(m_edit);
    // The event goes to the box, and the owner has to receive both names. Its handler copies them
    // into dropped, because the array belongs to the event and goes with it.
    m_edit->HandleWindowEvent(drop);
    ASSERT_TRUE(PumpUntil([&] { return dropped.size() == 2; }));
    EXPECT_EQ(std::string(dropped[0].utf8_str()), "/tmp/주소록.xlsx");
}

TEST_F(EditBoxWindow, TextWithoutCarriageReturns)
{
    auto *multi = new Q_Edit(m_dialog.get(), wxID_ANY, "", {10, 115}, {200, 50}, wxTE_MULTILINE);
    // The text is set with a carriage return in it, so whichever way the box stores its line ends,
    // the returned text must be free of them and still hold the second line.
    multi->SetText("첫 줄\r\n둘째 줄");
    EXPECT_EQ(multi->GetTextWithoutCR().find('\r'), std::string::npos);
    EXPECT_NE(multi->GetTextWithoutCR().find("둘째 줄"), std::string::npos);
}

// An owner window in one plain colour, with a text box that has the focus before the toast
// appears. The box is the witness for the focus: if a toast took it, HasFocus would turn false.
class ToastWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner.reset(new SkinnedFrame({60, 60}, {467, 300}, 0, wxColour(103, 98, 241)));
        m_box = new Q_Edit(m_owner.get(), wxID_ANY, "", {20, 20}, {200, 26});
        ShowAndSettle(m_owner.get());
        wxUIActionSimulator sim;
        sim.MouseMove(m_owner->GetScreenPosition() + wxPoint(300, 250));
        m_box->SetFocus();
        ASSERT_TRUE(PumpUntil([this] { return m_box->HasFocus(); }));
    }

    FramePtr<SkinnedFrame> m_owner;
    Q_Edit *m_box = nullptr;
};

TEST_F(ToastWindow, ASecondNoticeReplacesTheFirstAndTheToastHidesItself)
{
    CToastDlg *toast = ShowToast(m_owner.get(), "첫 번째 알림", 300, 60, 5000);
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return toast->IsShownOnScreen(); }));
    const wxRect owner = m_owner->GetScreenRect();
    // The place is worked out by the program's own layout function from the owner's rectangle, so
    // this checks that the window is put where the layout says, not the layout rule itself.
    const ToastRect expected = PlaceToast(true, {owner.x, owner.y, owner.width, owner.height}, {}, 300, 60);
    EXPECT_EQ(toast->GetScreenRect(), wxRect(expected.x, expected.y, 300, 60));
    EXPECT_TRUE(m_box->HasFocus()) << "the toast never takes the focus";

    // The new time of 300 ms has to replace the 5000 ms of the first notice. The size changes to
    // 400 x 80 while the corner keeps the place worked out for 300 x 60.
    CToastDlg *second = ShowToast(m_owner.get(), "두 번째 알림이 바로 바뀝니다.", 400, 80, 300);
    EXPECT_EQ(second, toast) << "one toast per owner";
    EXPECT_EQ(toast->GetUserMsg(), "두 번째 알림이 바로 바뀝니다.");
    EXPECT_EQ(toast->GetScreenRect(), wxRect(expected.x, expected.y, 400, 80)) << "resized in place, not moved";
    EXPECT_TRUE(toast->IsTimerRunning());

    EXPECT_TRUE(PumpUntil([&] { return !toast->IsShown(); })) << "the toast hides itself after its time";
    // Hiding does not destroy the toast: the owner's entry still leads to the same window, which
    // the next notice can fill again.
    EXPECT_EQ(FindToast(m_owner.get()), toast) << "kept for the next notice";
    EXPECT_TRUE(m_box->HasFocus());
}

TEST_F(ToastWindow, WithTheOwnerHiddenTheToastCentresOnThePrimaryScreen)
{
    m_owner->Hide();
    PumpFor(100ms);
    CToastDlg *toast = ShowToast(m_owner.get(), "트레이에 숨은 동안의 알림", 300, 40, 2000);
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return toast->IsShownOnScreen(); }));
    // The default display is the primary one. On a screen of 1280 x 1024 at the origin, for
    // example, the 300 x 40 toast belongs at (490, 492).
    const wxRect screen = wxDisplay().GetGeometry();
    EXPECT_EQ(toast->GetScreenPosition(),
              wxPoint(screen.x + (screen.width - 300) / 2, screen.y + (screen.height - 40) / 2));
    // Without an owner no toast is made, and the caller gets a null pointer.
    EXPECT_EQ(ShowToast(nullptr, "x", 10, 10, 10), nullptr);
}

TEST_F(ToastWindow, PaintsTheGradientFrameAndBody)
{
    // Shown far longer than the looking takes: a toast that hid itself
    // after a few seconds left a loaded machine nothing to look at.
    CToastDlg *toast = ShowToast(m_owner.get(), "색", 300, 60, 600000);
    ASSERT_TRUE(PumpUntil([&] { return toast->IsShownOnScreen(); }));
    const wxPoint at = toast->GetScreenPosition();
    // Waits for the body colour first, for up to a minute, so that the checks below look at a
    // toast that has been painted and a failure there means a wrong colour, not a late one.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(at + wxPoint(250, 40)) == wxColour(193, 224, 255); },
                          std::chrono::seconds(60)))
        << "the body is never painted: " << Describe(ScreenPixel(at + wxPoint(250, 40)));
    EXPECT_TRUE(ScreenShows(at + wxPoint(150, 0), wxColour(153, 204, 255))) << "top line";
    // Halfway between the frame colour and the body colour: 153 and 193 give 173, and 204 and 224
    // give 214. A toast painted in flat colours fails here.
    EXPECT_TRUE(ScreenShows(at + wxPoint(150, 5), wxColour(173, 214, 255))) << "gradient";
    EXPECT_TRUE(ScreenShows(at + wxPoint(250, 40), wxColour(193, 224, 255))) << "body";
    EXPECT_TRUE(ScreenShows(at + wxPoint(0, 40), wxColour(153, 204, 255))) << "left edge";
    // Row 59 is the last of the 60 rows.
    EXPECT_TRUE(ScreenShows(at + wxPoint(150, 59), wxColour(153, 204, 255))) << "bottom edge";
}

// Counts the display's reports that a window was mapped, as the toolkit
// hands them to the window.
class MapReports {
public:
    explicit MapReports(wxWindow &window)
    {
        using ConnectFn = unsigned long (*)(void *, const char *, void *, void *, void *, int);
        // Looked up once by name and kept for later objects. The type spells out the arguments of
        // g_signal_connect_data: the object, the signal, the handler, its data, a clean-up
        // function and the flags.
        static const auto connect = gtk_symbols::Lookup<ConnectFn>("g_signal_connect_data");
        using MapFn = int (*)(void *, void *, MapReports *);
        // A lambda without captures turns into the plain function pointer that GTK calls; the
        // object to count in comes back as the last argument.
        const MapFn onMap = [](void *, void *, MapReports *self) {
            ++self->m_count;
            // Zero tells GTK that the event is not used up, so the toolkit's own handling of the
            // mapping still runs, which is the very thing the test is about.
            return 0;
        };
        // Without the function nothing is connected and the count stays at 0; the test below then
        // fails in its wait for a report and does not pass unnoticed.
        if (connect != nullptr)
            connect(window.GetHandle(), "map-event", reinterpret_cast<void *>(onMap), this, nullptr, 0);
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

// A window hidden again before the display has reported it mapped: the late
// report leaves it hidden for the program too, and the next showing brings
// it on the screen (before, the program took it for shown, and Show() then
// did nothing).
TEST(ShownState, AWindowHiddenBeforeItsMappingIsReportedStaysHiddenAndShowsAgain)
{
    const wxColour fill(0x1e, 0x6a, 0x3c);
    const struct {
        const char *kind;
        // Builds the window when its turn comes, so the two kinds are not on the screen at the
        // same place together.
        std::function<wxTopLevelWindow *()> make;
    } windows[] = {
        {"frame", [&] { return new SkinnedFrame(wxPoint(80, 80), wxSize(160, 100), 0, fill); }},
        {"dialog",
         [&] {
             auto *dlg = new wxDialog(nullptr, wxID_ANY, "shown", wxPoint(80, 80), wxSize(160, 100), wxBORDER_NONE);
             dlg->SetBackgroundColour(fill);
             return dlg;
         }},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.kind);
        FramePtr<wxTopLevelWindow> window(w.make());
        // Connected before the first Show, so the report of that first mapping cannot be missed.
        const MapReports reports(*window);
        window->Show();
        // Follows Show with no event loop in between, so the report of the mapping is still under
        // way when the window is hidden.
        window->Hide();
        ASSERT_TRUE(PumpUntil([&] { return reports.Count() > 0; }));
        // Checked only after the report has come in, since the late report is what could turn the
        // state back to shown.
        EXPECT_FALSE(window->IsShown());
        EXPECT_FALSE(window->IsIconized());

        window->Show();
        EXPECT_TRUE(PumpUntil([&] { return window->IsShownOnScreen(); }));
        // Looks at the real screen as well: the point (20, 20) has to show the fill colour, so a
        // window that merely counts as shown is not enough.
        EXPECT_TRUE(ScreenShows(window->GetScreenPosition() + wxPoint(20, 20), fill));
    }
}

TEST(SkinStrips, EveryCellHasAFace)
{
    for (const SkinInfo &skin : AllSkins()) {
        if (skin.cells != 4)
            continue;
        const wxImage strip(wxString::FromUTF8(SkinPath(skin.name)), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(strip.IsOk()) << skin.name;
        for (int cell = 0; cell < 4; ++cell) {
            // Beside the middle: the glyph buttons draw their sign at the centre.
            const int x = cell * skin.cellWidth + skin.cellWidth / 2;
            // Two pixels plus a quarter of the height without its margins. For the login strip of
            // 70 x 43 this is 2 + 39 / 4 = 11, and the x of cell 2 is 140 + 35 = 175. A cell that
            // was never drawn would show the transparent magenta there.
            const int y = 2 + (skin.cellHeight - 4) / 4;
            EXPECT_NE(ImagePixel(strip, x, y), wxColour(255, 0, 255)) << skin.name << " cell " << cell;
        }
    }
}

// The pictures of the program's own pages: the recording list's icons, the
// caller popup's guide steps (one per icon key) and its recording marker.
// The animated ones hold frames that differ from each other.
TEST(PagePictures, EachIsDrawnAtItsSizeAndTheAnimatedOnesMove)
{
    struct Case {
        const char *file;
        wxBitmapType type;
        int width, height;
        bool animated;
    };
    std::vector<Case> cases = {
        {"rec_playing.png", wxBITMAP_TYPE_PNG, 12, 12, false},
        {"rec_close.png", wxBITMAP_TYPE_PNG, 16, 16, false},
        {"rec_download.png", wxBITMAP_TYPE_PNG, 18, 18, false},
        {"rec_download_hover.png", wxBITMAP_TYPE_PNG, 18, 18, false},
        {"rec_script.png", wxBITMAP_TYPE_PNG, 18, 18, false},
        {"rec_script_hover.png", wxBITMAP_TYPE_PNG, 18, 18, false},
        {"record_marker.gif", wxBITMAP_TYPE_GIF, 46, 16, true},
    };
    const std::vector<std::string> keys = {"absence_ars", "absence_call", "absence_connect", "absence_false",
                                           "sms_receive", "stay_call1",   "stay_call2",      "stay_call3",
                                           "stay_call4",  "stay_step1",   "stay_step2",      "stay_step3",
                                           "stay_step4",  "warning_call"};
    // Keeps the composed file names alive, because Case holds plain pointers into them. The list
    // is filled completely before the first pointer is taken: a vector that grows may move its
    // strings and leave earlier pointers dangling.
    std::vector<std::string> guideFiles;
    for (const std::string &key : keys)
        guideFiles.push_back("guide_" + key + ".gif");
    for (const std::string &file : guideFiles)
        cases.push_back({file.c_str(), wxBITMAP_TYPE_GIF, 40, 40, true});
    for (const Case &c : cases) {
        const wxString path = wxString::FromUTF8(ResourcePath(std::string("html/img/") + c.file));
        const int frames = wxImage::GetImageCount(path, c.type);
        ASSERT_GE(frames, 1) << c.file << " at " << path;
        const wxImage first(path, c.type, 0);
        ASSERT_TRUE(first.IsOk()) << c.file;
        EXPECT_EQ(first.GetSize(), wxSize(c.width, c.height)) << c.file;
        if (!c.animated)
            continue;
        bool differs = false;
        // Compares the later frames with the first and stops at the first one that differs. A
        // single-frame file never enters the loop, so it counts as not moving.
        for (int i = 1; i < frames && !differs; ++i) {
            const wxImage frame(path, c.type, i);
            ASSERT_TRUE(frame.IsOk()) << c.file << " frame " << i;
            // The sizes are compared first, so the bytes are looked at only for frames of equal
            // size. An image holds three bytes a pixel, which is 40 x 40 x 3 = 4800 for a guide
            // step.
            differs = frame.GetSize() != first.GetSize() ||
                      std::memcmp(frame.GetData(), first.GetData(), static_cast<size_t>(c.width * c.height * 3)) != 0;
        }
        EXPECT_TRUE(differs) << c.file << " does not move (" << frames << " frames)";
    }
    // The options window shows the same badges still, 60 x 60.
    for (const std::string &key : keys) {
        const wxImage still(wxString::FromUTF8(SkinPath("guide_icon_" + key + ".png")), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(still.IsOk()) << key;
        EXPECT_EQ(still.GetSize(), wxSize(60, 60)) << key;
    }
}

// Holds with and without a notification area, because the expected result is taken from
// IsAvailable. What differs is whether an icon is added and counted; the tip and the icon's id are
// remembered in both cases.
TEST(TrayIcon, WithoutANotificationAreaNothingIsAddedAndNothingBreaks)
{
    FramePtr<wxFrame> owner(new wxFrame(nullptr, wxID_ANY, "tray"));
    CTrayIconHelper tray(owner.get());
    tray.RemoveIcon(); // before any add: nothing
    EXPECT_EQ(tray.GetAddCount(), 0);
    const std::string tip = "HV 누리벨 Plus - 로그아웃";
    const bool added = tray.AddIcon(&tip, LoadSkinIcon(IDI_TRAY_LOGOUT), IDI_TRAY_LOGOUT);
    EXPECT_EQ(added, CTrayIconHelper::IsAvailable());
    EXPECT_EQ(tray.GetAddCount(), added ? 1 : 0);
    EXPECT_EQ(tray.GetTip(), tip);
    EXPECT_EQ(tray.GetIconId(), IDI_TRAY_LOGOUT);
    tray.RemoveIcon();
    EXPECT_EQ(tray.GetAddCount(), 0);
    // The icon has already been removed, so there is nothing left to delete and the call reports
    // false.
    EXPECT_FALSE(tray.DeleteIcon());
    // Without a tip text the helper falls back to a default of its own.
    tray.AddIcon(nullptr, LoadSkinIcon(IDI_TRAY_LOGIN), IDI_TRAY_LOGIN);
    EXPECT_EQ(tray.GetTip(), "Application");
}

// Every skin of this issue in place, for a person to look at; the checks
// are on the pixels that tell whether transparency works.
// Pictures a window holds are shared, never decoded twice; the others leave
// memory when the cache is trimmed, and come back decoded when asked again.
TEST(SkinBitmapCache, KeepsWhatWindowsHoldAndLetsTheRestGo)
{
    // With a budget of zero the cache may keep nothing for its own sake. Bitmaps share their data
    // by reference, so the local variable held plays the part of a window that still uses its
    // picture, while the temporary passed in the first Add leaves the cache as the sole user.
    CSkinBitmapCache cache(0);
    cache.Add("dropped", wxBitmap(20, 20));
    const wxBitmap held(10, 10);
    cache.Add("held", held);
    EXPECT_EQ(cache.Count(), 1u) << "with no budget, a picture no window holds goes when the next one comes";
    EXPECT_TRUE(cache.Find("held").IsSameAs(held));
    EXPECT_FALSE(cache.Find("dropped").IsOk());

    CSkinBitmapCache budgeted(2000); // one 20 x 20 picture, not two
    budgeted.Add("old", wxBitmap(20, 20));
    budgeted.Add("new", wxBitmap(20, 20));
    // Adding a held picture must not push the newest unused one out: "new" is still found after
    // this.
    budgeted.Add("held", held);
    EXPECT_TRUE(budgeted.Find("new").IsOk()) << "the newest unused picture fits the budget";
    EXPECT_FALSE(budgeted.Find("old").IsOk()) << "two do not";
    EXPECT_TRUE(budgeted.Find("held").IsSameAs(held));
    budgeted.ReleaseUnused(0);
    EXPECT_EQ(budgeted.Count(), 1u) << "only the held picture stays";

    // The program's own cache, through the loading function.
    const wxBitmap background = LoadSkinBitmap(IDB_LOGIN_BACKGROUND);
    ASSERT_TRUE(background.IsOk());
    // Copies of a bitmap point to the same data block, so equal addresses prove sharing, where
    // equal pixels could also come from decoding the file twice.
    const wxObjectRefData *const shown = background.GetRefData();
    const wxBitmap again = LoadSkinBitmap(IDB_LOGIN_BACKGROUND);
    EXPECT_EQ(again.GetRefData(), shown) << "a second window shares the decoded picture";
    // The local background still uses its picture, so the release has to pass it over and the next
    // load must find the same data.
    ReleaseUnusedSkinBitmaps();
    EXPECT_EQ(LoadSkinBitmap(IDB_LOGIN_BACKGROUND).GetRefData(), shown) << "a held picture stays in the cache";

    // The bitmap returned here is a temporary and is gone at the end of the statement, so the
    // release on the next line may drop the picture. The second load is checked by its size and
    // not by its address, since new data may land at the address just freed.
    ASSERT_TRUE(LoadSkinBitmap(IDB_MAIN_GRIP).IsOk());
    ReleaseUnusedSkinBitmaps();
    const wxBitmap decodedAgain = LoadSkinBitmap(IDB_MAIN_GRIP);
    ASSERT_TRUE(decodedAgain.IsOk()) << "a picture let go is decoded again when asked for";
    EXPECT_EQ(decodedAgain.GetSize(), wxSize(20, 20));
}

TEST(Screenshot, SkinsInPlace)
{
    FramePtr<SkinnedFrame> login(new SkinnedFrame({20, 20}, {328, 260}, IDB_LOGIN_BACKGROUND));
    const std::pair<unsigned, wxPoint> loginButtons[] = {
        {IDB_LOGIN_BTN_LINE_JOIN, {251, 7}}, {IDB_LOGIN_BTN_CLOSE, {302, 7}},     {IDB_LOGIN_BTN_LOGIN, {205, 112}},
        {IDB_LOGIN_BTN_JOIN, {53, 162}},     {IDB_LOGIN_BTN_FIND_PASSWORD, {142, 162}}, {IDB_LOGIN_BTN_HELP, {231, 162}},
    };
    // Collects the buttons of all four windows in the order they are made, and the checks further
    // down pick them by place: 0 to 5 are the login window's, with the login button at 2, and 6 is
    // the main window's help button. Adding or moving an entry in the tables shifts these places.
    std::vector<CHoverButton *> buttons;
    for (const auto &[id, pos] : loginButtons) {
        buttons.push_back(new CHoverButton(login.get(), wxID_ANY, pos));
        buttons.back()->LoadBitmap(id);
    }
    auto *id = new Q_Edit(login.get(), 1013, "demo@halvick.kr", {53, 112}, {147, 20}, wxBORDER_NONE);
    id->SetTextFont("돋움", 11, false);
    auto *password = new Q_Edit(login.get(), 1015, "secret", {53, 135}, {147, 20}, wxBORDER_NONE | wxTE_PASSWORD);
    password->SetTextFont("돋움", 11, false);
    auto *note = new Q_Edit(login.get(), wxID_ANY, "투명 상자: 한글 표시", {110, 238}, {200, 18}, wxBORDER_NONE);
    // The box has to let the login picture show through, which is checked below at a pixel beside
    // its text.
    note->SetTransparentBackground(true);
    note->SetTextColour(wxColour(192, 192, 239));
    note->SetTextFont("돋움", 12, true);
    note->SetHideCaret(true);

    FramePtr<SkinnedFrame> main(new SkinnedFrame({370, 20}, {467, 190}, 0, wxColour(103, 98, 241)));
    const std::pair<unsigned, wxPoint> mainButtons[] = {
        {IDB_MAIN_BTN_HELP, {250, 2}},   {IDB_MAIN_BTN_OPTIONS, {305, 2}}, {IDB_MAIN_BTN_LOGOUT, {345, 2}},
        {IDB_MAIN_BTN_MINIMODE, {401, 2}}, {IDB_MAIN_BTN_MINIMIZE, {421, 2}}, {IDB_MAIN_BTN_CLOSE, {441, 2}},
        {IDB_MAIN_BTN_DIALPAD, {0, 24}},   {IDB_MAIN_BTN_SMS, {0, 95}},
        {IDB_MAIN_CONNECT_CONNECTED, {50, 170}}, {IDB_MAIN_BTN_CUSTOMER, {316, 170}},
    };
    for (const auto &[bid, pos] : mainButtons) {
        buttons.push_back(new CHoverButton(main.get(), wxID_ANY, pos));
        buttons.back()->LoadBitmap(bid);
    }
    auto *status = new wxStaticText(main.get(), wxID_ANY, wxString::FromUTF8("02-1234-5678 외 1개 회선"), {75, 171},
                                    {200, 14});
    status->SetFont(SkinFont("돋움", 12, false));
    status->SetForegroundColour(*wxBLACK);
    status->SetBackgroundColour(*wxWHITE);
    // Bound later than the frame's own paint handler, this one runs first and does not skip, so it
    // replaces that handler and has to clear the background itself.
    main->Bind(wxEVT_PAINT, [&main](wxPaintEvent &) {
        wxAutoBufferedPaintDC dc(main.get());
        dc.SetBackground(wxBrush(wxColour(103, 98, 241)));
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // The white status bar starts at 50 and is 397 wide, so it ends at 447 and leaves the last
        // 20 pixels of the 467 for the grip. The grip is 20 x 20 and sits in the bottom right
        // corner, at (447, 170).
        dc.DrawRectangle(50, 170, 467 - 50 - 20, 16);
        dc.DrawBitmap(LoadSkinBitmap(IDB_MAIN_GRIP), 467 - 20, 190 - 20, true);
    });

    FramePtr<SkinnedFrame> progress(new SkinnedFrame({370, 240}, {287, 114}, IDB_PROGRESS_BACKGROUND));
    // Set before the frame is shown, so its first paint already fills the 287 x 114 window with
    // the picture.
    progress->SetStretch(true);
    auto *message = new Q_Edit(progress.get(), 1144, "서버로부터 데이터 불러오는 중 ...", {22, 20}, {252, 14},
                               wxBORDER_NONE | wxTE_READONLY);
    message->SetTextFont("돋움", 12, false);
    auto *gauge = new wxGauge(progress.get(), 1143, 1000, {22, 40}, {244, 16});
    // 333 of 1000 matches the 33.3% in the text below the bar.
    gauge->SetValue(333);
    auto *count = new Q_Edit(progress.get(), 1145, "1 / 3 (33.3%)", {22, 62}, {244, 14},
                             wxBORDER_NONE | wxTE_READONLY | wxTE_CENTRE);
    count->SetTextFont("돋움", 12, false);
    buttons.push_back(new CHoverButton(progress.get(), 1066, {116, 80}));
    buttons.back()->LoadBitmap(IDB_PROGRESS_BTN_CANCEL);

    FramePtr<SkinnedFrame> pwchange(new SkinnedFrame({20, 300}, {300, 240}, 0));
    pwchange->Bind(wxEVT_PAINT, [&pwchange](wxPaintEvent &) {
        wxAutoBufferedPaintDC dc(pwchange.get());
        // Asked for by file name instead of a number, and drawn without transparency because it is
        // the ground of the whole window.
        dc.DrawBitmap(LoadSkinBitmap("pwchange_bg_notice.png"), 0, 0, false);
    });
    auto *title = new wxStaticText(pwchange.get(), wxID_ANY, wxString::FromUTF8("비밀번호 변경 안내"), {10, 10}, {150, 16});
    title->SetFont(SkinFont("돋움", 13, true));
    title->SetForegroundColour(*wxWHITE);
    auto *notice = new wxStaticText(pwchange.get(), wxID_ANY,
                                    wxString::FromUTF8("고객님께서는 3개월 동안 비밀번호를 변경하지 않으셨습니다."),
                                    {25, 55}, {250, 100});
    notice->SetFont(SkinFont("돋움", 12, false));
    notice->Wrap(250);
    buttons.push_back(new CHoverButton(pwchange.get(), 1351, {47, 183}));
    buttons.back()->LoadBitmap(IDB_PWCHANGE_BTN_NOW);
    buttons.push_back(new CHoverButton(pwchange.get(), 1352, {152, 183}));
    buttons.back()->LoadBitmap(IDB_PWCHANGE_BTN_LATER);

    // The casts give the list one common element type; with four different pointer types the loop
    // could not deduce it. The windows are shown only now, when their children and handlers are
    // all in place.
    for (wxWindow *w : {static_cast<wxWindow *>(login.get()), static_cast<wxWindow *>(main.get()),
                        static_cast<wxWindow *>(progress.get()), static_cast<wxWindow *>(pwchange.get())})
        ShowAndSettle(w);

    // Hover one button so its face shows in the picture.
    MovePointerUntil(buttons[2]->GetScreenPosition() + wxPoint(35, 20), [&] { return buttons[2]->IsHover(); });
    CToastDlg *toast = ShowToast(main.get(), "자동 재로그인 중 입니다.", 220, 37, 10000);
    ASSERT_NE(toast, nullptr);
    PumpUntil([&] { return toast->IsShownOnScreen(); });
    // Five pixels from the right edge of the 200-pixel box and halfway down, past the end of its
    // text, so the pixel shows the ground and no glyph.
    const wxPoint noteAt = note->GetScreenPosition() + wxPoint(195, 9);
    // The top-left corner of the help button, outside its rounded shape, where the fill colour of
    // the main window has to show.
    const wxPoint corner = buttons[6]->GetScreenPosition();
    EXPECT_TRUE(ScreenShows(noteAt, wxColour(92, 91, 215)))
        << "the transparent box shows the purple band, not a background of its own: " << Describe(ScreenPixel(noteAt));
    EXPECT_TRUE(ScreenShows(corner, wxColour(103, 98, 241))) << "rounded corners show the window body";
    EXPECT_TRUE(ScreenShows(toast->GetScreenPosition() + wxPoint(100, 30), wxColour(193, 224, 255)));
    // Gives the last repaints time to reach the screen before the picture is taken.
    PumpFor(200ms);

    // Large enough for the four windows: the main window ends at x = 370 + 467 = 837 and the
    // password window at y = 300 + 240 = 540.
    const wxImage shot = CaptureScreen(wxRect(0, 0, 860, 560));
    ASSERT_TRUE(shot.IsOk());
    const std::string path = TestOutputFolder() + "/controls_gui.png";
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) << path;
    std::cerr << "screenshot: " << path << '\n';

}

} // namespace
