// The message box and the watch of modal windows under a display: Korean
// labels whatever the locale (ctest also runs these cases under LANG=C), the
// box above its owner after the owner is raised again, and nested boxes
// ended innermost first.
#include "CMessageBox.h"
#include "ModalWindows.h"
#include "ScreenCapture.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

const wxColour kOwnerColour(255, 0, 0);

struct FrameDeleter {
    void operator()(wxWindow *window) const { window->Destroy(); }
};

// A plain red window that raises boxes.
std::unique_ptr<wxFrame, FrameDeleter> MakeOwner()
{
    std::unique_ptr<wxFrame, FrameDeleter> owner(new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("상자 주인"),
                                                             wxPoint(100, 100), wxSize(500, 400), wxBORDER_NONE));
    owner->SetBackgroundColour(kOwnerColour);
    owner->Show();
    PumpUntil([&] { return owner->IsShownOnScreen(); });
    return owner;
}

// Runs the box; once it is on screen, inspect runs inside the box's own loop
// and the box then ends with endWith (unless inspect ended it).
int RunBox(wxDialog &box, const std::function<void(wxDialog &)> &inspect, int endWith = wxID_OK)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool inspected = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (inspected || (!box.IsShownOnScreen() && std::chrono::steady_clock::now() < deadline))
            return;
        inspected = true;
        poll.Stop();
        inspect(box);
        if (box.IsModal())
            box.EndModal(endWith);
    });
    poll.Start(10);
    const int result = box.ShowModal();
    EXPECT_TRUE(inspected) << "the box never showed";
    return result;
}

std::string Label(const wxWindow *window)
{
    return window ? window->GetLabel().utf8_string() : std::string("(none)");
}

TEST(MessageBox, ButtonsReadKoreanWhateverTheLocale)
{
    // Under the C locale the toolkit's own labels would be English.
    if (const char *all = std::getenv("LC_ALL"); all != nullptr && std::string(all) == "C") {
        EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
    }

    struct Button {
        int id;
        const char *label;
    };
    struct Case {
        const char *what;
        long style;
        std::vector<Button> buttons;
    };
    const Case cases[] = {
        {"ok", wxOK | wxICON_INFORMATION, {{wxID_OK, "확인"}}},
        {"ok_cancel", wxOK | wxCANCEL | wxICON_INFORMATION, {{wxID_OK, "확인"}, {wxID_CANCEL, "취소"}}},
        {"yes_no", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, {{wxID_YES, "예"}, {wxID_NO, "아니오"}}},
        {"yes_no_cancel",
         wxYES_NO | wxCANCEL | wxICON_QUESTION,
         {{wxID_YES, "예"}, {wxID_NO, "아니오"}, {wxID_CANCEL, "취소"}}},
    };
    auto owner = MakeOwner();
    std::filesystem::create_directories(TestOutputFolder() + "/screenshots");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CMessageBox box(owner.get(), "'HV 누리벨 Plus' 프로그램을 종료하겠습니까?", "HV 누리벨 Plus",
                        c.style | wxSTAY_ON_TOP);
        RunBox(box, [&](wxDialog &shown) {
            EXPECT_EQ(shown.GetParent(), owner.get());
            EXPECT_TRUE(shown.HasFlag(wxSTAY_ON_TOP));
            size_t buttons = 0;
            for (const wxWindow *child : shown.GetChildren())
                buttons += dynamic_cast<const wxButton *>(child) != nullptr ? 1 : 0;
            EXPECT_EQ(buttons, c.buttons.size()) << "only the buttons the style asks for";
            for (const Button &b : c.buttons)
                EXPECT_EQ(Label(shown.FindWindow(b.id)), b.label) << "button " << b.id;
            // The box of the case before stood at the same place.
            const wxImage painted =
                PaintedCapture(shown, [](const std::function<bool()> &done) { return PumpUntil(done); });
            EXPECT_TRUE(SavePicture(painted, TestOutputFolder() + "/screenshots/message_box_" + c.what + ".png"));
        });
    }
}

TEST(MessageBox, StaysAboveItsOwnerWhenTheOwnerIsShownAgain)
{
    struct Case {
        const char *what;
        std::function<void(wxFrame *)> raise;
        bool boxCovered;
    };
    const Case cases[] = {
        // Without a window manager a raised owner covers its box: what the
        // program's windows did before.
        {"a bare raise", [](wxFrame *owner) { owner->Raise(); }, true},
        {"ShowAndRaise", [](wxFrame *owner) { ShowAndRaise(owner); }, false},
    };
    auto owner = MakeOwner();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CMessageBox box(owner.get(), "로그아웃 되었습니다.\n강제로그아웃 됨.", "HV 누리벨 Plus",
                        wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
        RunBox(box, [&](wxDialog &shown) {
            const wxRect rect = shown.GetScreenRect();
            const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
            ASSERT_TRUE(owner->GetScreenRect().Contains(centre)) << "the box is centred on its owner";
            ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(centre) != kOwnerColour; })) << "the box shows";
            c.raise(owner.get());
            if (c.boxCovered) // given all the time a busy machine may need to repaint
                EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(centre) == kOwnerColour; }));
            else
                EXPECT_TRUE(ScreenNeverShows(centre, kOwnerColour));
        });
    }
}

TEST(ModalWindows, WindowsThatStayOnTopStayAboveAWindowShownAgain)
{
    // Such as the operator control's own box of a refused login, shown
    // while the login window is hidden; the login window then comes back.
    auto owner = MakeOwner();
    std::unique_ptr<wxFrame, FrameDeleter> onTop(new wxFrame(nullptr, wxID_ANY, "on top", wxPoint(200, 200),
                                                             wxSize(200, 100), wxBORDER_NONE | wxSTAY_ON_TOP));
    const wxColour onTopColour(0, 0, 255);
    onTop->SetBackgroundColour(onTopColour);
    onTop->Show();
    const wxPoint centre(300, 250);
    // A busy machine may take a while to map and paint it.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(centre) == onTopColour; }));
    ShowAndRaise(owner.get());
    EXPECT_TRUE(ScreenNeverShows(centre, kOwnerColour));
    EXPECT_TRUE(ScreenShows(centre, onTopColour));
}

// A window on top that takes no keyboard (a notice the program shows while
// the user types elsewhere) is kept above as a window manager keeps it: its
// raise gives it no keyboard, where none decides.
TEST(ModalWindows, AWindowOnTopThatTakesNoKeyboardStaysAboveWithoutTakingIt)
{
    // Windows with a button each, which takes the keys when its window has them.
    std::unique_ptr<wxFrame, FrameDeleter> owner(
        new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(100, 100), wxSize(500, 400), wxBORDER_NONE));
    new wxButton(new wxPanel(owner.get()), wxID_ANY, "owner's", wxPoint(10, 10), wxSize(90, 30));
    owner->Show();
    ASSERT_TRUE(PumpUntil([&] { return owner->IsShownOnScreen(); }));
    // A window without a loop of its own, as the program's notice of a
    // failed write.
    std::unique_ptr<wxDialog, FrameDeleter> onTop(new wxDialog(owner.get(), wxID_ANY, "on top", wxPoint(200, 200),
                                                               wxSize(200, 100), wxBORDER_NONE | wxSTAY_ON_TOP));
    using SetBoolFn = void (*)(void *, int);
    const auto acceptFocus = reinterpret_cast<SetBoolFn>(::dlsym(RTLD_DEFAULT, "gtk_window_set_accept_focus"));
    const auto focusOnMap = reinterpret_cast<SetBoolFn>(::dlsym(RTLD_DEFAULT, "gtk_window_set_focus_on_map"));
    ASSERT_TRUE(acceptFocus && focusOnMap);
    acceptFocus(onTop->GetHandle(), 0);
    focusOnMap(onTop->GetHandle(), 0);
    const wxColour onTopColour(0, 0, 255);
    auto *panel = new wxPanel(onTop.get()); // fills the window: its only child
    panel->SetBackgroundColour(onTopColour);
    new wxButton(panel, wxID_OK, "OK", wxPoint(120, 60), wxSize(70, 30));
    onTop->Show();
    const wxPoint centre(300, 250);
    ASSERT_TRUE(ScreenShows(centre, onTopColour));
    ShowAndRaise(owner.get());
    EXPECT_TRUE(ScreenShows(centre, onTopColour));
    // The keyboard goes to one of them: the window raised.
    ASSERT_TRUE(PumpUntil([] { return wxWindow::FindFocus() != nullptr; }));
    EXPECT_EQ(wxGetTopLevelParent(wxWindow::FindFocus()), owner.get()) << "the window on top took the keyboard";
}

TEST(ModalWindows, NestedBoxesEndInnermostFirst)
{
    WatchModalWindows();
    auto owner = MakeOwner();
    EXPECT_EQ(InnermostModalWindow(), nullptr);
    EXPECT_FALSE(InsideNestedLoop());

    CMessageBox outer(owner.get(), "아이디를 입력하십시오.", "HV 누리벨 Plus", wxOK | wxICON_INFORMATION);
    int innerResult = wxID_NONE;
    const int outerResult = RunBox(
        outer,
        [&](wxDialog &) {
            EXPECT_EQ(InnermostModalWindow(), &outer);
            EXPECT_TRUE(InsideNestedLoop());
            CMessageBox inner(owner.get(), "'HV 누리벨 Plus' 프로그램을 종료하겠습니까?", "HV 누리벨 Plus",
                              wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
            // Ended as the program's end does it: the innermost one only.
            innerResult = RunBox(
                inner,
                [&](wxDialog &) {
                    ASSERT_EQ(InnermostModalWindow(), &inner);
                    InnermostModalWindow()->EndModal(wxID_CANCEL);
                    EXPECT_TRUE(outer.IsModal()) << "the outer box still runs";
                },
                wxID_YES);
            EXPECT_EQ(InnermostModalWindow(), &outer);
        },
        wxID_CANCEL);

    EXPECT_EQ(innerResult, wxID_CANCEL);
    EXPECT_EQ(outerResult, wxID_CANCEL);
    EXPECT_EQ(InnermostModalWindow(), nullptr);
    EXPECT_FALSE(InsideNestedLoop());
}

// A wait whose condition comes true while a box runs inside it ends once the
// box has ended (both timers may come in one turn of a busy machine's loop).
TEST(ModalWindows, AWaitThatComesTrueInsideABoxEndsAfterTheBox)
{
    auto owner = MakeOwner();
    CMessageBox box(owner.get(), "아이디를 입력하십시오.", "HV 누리벨 Plus", wxOK | wxICON_INFORMATION);
    bool done = false;
    int result = wxID_NONE;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { box.EndModal(wxID_OK); });
    owner->CallAfter([&] {
        box.CallAfter([&] {
            done = true;
            end.StartOnce(300);
        });
        result = box.ShowModal();
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }, 20s));
    EXPECT_EQ(result, wxID_OK) << "the wait ended before the box";
    EXPECT_FALSE(box.IsModal());
}

// A popup menu runs the toolkit's loop inside its caller: while it is open
// nothing may be destroyed, and the end of the program closes it as Escape
// would, choosing nothing.
TEST(ModalWindows, AnOpenPopupMenuCountsAsALoopAndIsDismissedWithoutACommand)
{
    WatchModalWindows();
    auto owner = MakeOwner();
    std::vector<int> commands;
    owner->Bind(wxEVT_MENU, [&](wxCommandEvent &event) { commands.push_back(event.GetId()); });
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, wxString::FromUTF8("EXCEL 가져오기"));
    menu.Append(wxID_HIGHEST + 2, wxString::FromUTF8("개인주소록 복원"));

    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool sawOpen = false, wasInside = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (OpenPopupMenu() == nullptr && std::chrono::steady_clock::now() < deadline)
            return;
        poll.Stop();
        sawOpen = OpenPopupMenu() == &menu;
        wasInside = InsideNestedLoop();
        DismissPopupMenus();
        if (!sawOpen) // never seen: Escape, so that the test ends
            wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    poll.Start(20);
    EXPECT_FALSE(InsideNestedLoop());
    owner->PopupMenu(&menu, wxPoint(20, 20));
    poll.Stop();

    EXPECT_TRUE(sawOpen);
    EXPECT_TRUE(wasInside);
    EXPECT_EQ(OpenPopupMenu(), nullptr);
    EXPECT_FALSE(InsideNestedLoop());
    PumpFor(200ms);
    EXPECT_TRUE(commands.empty());
}

// The window a menu was opened on can go while the menu is open (the tray
// icon's hidden window did when the icon was replaced): the toolkit no
// longer tells the menu's closing then, and its caller would wait for good.
// Closing the open menus must end that wait all the same.
TEST(ModalWindows, APopupMenuWhoseWindowWentIsDismissedAllTheSame)
{
    WatchModalWindows();
    // Destroyed under its own menu, as wx's tray icon does: not owned here.
    wxFrame *owner = MakeOwner().release();
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, wxString::FromUTF8("일반모드"));

    enum class Step { Opening, WindowGoing, Dismissed };
    Step step = Step::Opening;
    bool bStillWaiting = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Release the wait, so that the test fails instead of hanging.
            poll.Stop();
            bStillWaiting = true;
            DismissPopupMenus();
            menu.m_popupShown = false;
            if (step == Step::Opening)
                wxUIActionSimulator().Char(WXK_ESCAPE);
        } else if (step == Step::Opening && OpenPopupMenu() == &menu) {
            owner->Destroy();
            step = Step::WindowGoing;
        } else if (step == Step::WindowGoing && wxPendingDelete.IsEmpty()) {
            // The window is gone (deleted when the loop idled).
            DismissPopupMenus();
            step = Step::Dismissed;
        }
    });
    poll.Start(20);
    owner->PopupMenu(&menu, wxPoint(20, 20));
    poll.Stop();

    EXPECT_EQ(step, Step::Dismissed);
    EXPECT_FALSE(bStillWaiting) << "the menu's caller still waited long after";
    EXPECT_EQ(OpenPopupMenu(), nullptr);
    EXPECT_FALSE(InsideNestedLoop());
}

} // namespace
