// Escape in the main window after a login, through the display server as the
// user's key: once the loading's timer has put the focus into the address
// book's search box, Escape there brings the book home and the program runs
// on; with the focus on one of the main window's own buttons Escape ends the
// program.
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CMainAreaDlg.h"
#include "MainWindowIds.h"
#include "main_window_fixture.h"

#include <string>

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

using namespace main_window_test;

constexpr const char kHomeLine[] = "CAddressbookViewDlg::InitData() start.";

class MainWindowEscapeTest : public MainWindowAutoLoginTest {
protected:
    size_t HomeCount()
    {
        const std::string log = LogText();
        size_t n = 0;
        for (size_t at = log.find(kHomeLine); at != std::string::npos; at = log.find(kHomeLine, at + 1))
            ++n;
        return n;
    }
};

TEST_F(MainWindowEscapeTest, TheSearchBoxKeepsEscapeAndTheMainWindowEndsTheProgramWithIt)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    ASSERT_EQ(RunMark(), "START");
    CAddressbookMngDlg *page = m_dlg->AddressbookPage();
    ASSERT_NE(page, nullptr);
    wxTextCtrl *search = page->SearchEdit();
    wxWindow *help = m_dlg->FindWindow(IDC_BTN_HELP);
    ASSERT_NE(help, nullptr);

    // Keys go to the window under the pointer where no window manager hands
    // out the focus: the pointer rests on the search box.
    m_dlg->Raise();
    wxUIActionSimulator sim;
    const wxRect box = search->GetScreenRect();
    const wxPoint onBox(box.x + box.width / 2, box.y + box.height / 2);
    sim.MouseMove(onBox);
    ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == onBox; }, 10s));
    // The loading after the login gives the search box the focus when its
    // timer runs out (two seconds after the loading, ten after a first login).
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == search; }, 60s))
        << "the search box never took the focus after the login";

    search->ChangeValue(wxString::FromUTF8("홍길동"));
    const size_t homes = HomeCount();
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return search->GetValue().empty() && HomeCount() > homes; }, 30s))
        << "Escape in the search box did not bring the book home";

    // Elsewhere in the page (its tree) Escape does nothing at all; the
    // arrow key after it shows that both keys were handled.
    CAddressbookTree &tree = page->Tree();
    ASSERT_GE(tree.Model().VisibleRows().size(), 2u);
    tree.Model().Select(tree.Model().VisibleRows().front().pNode);
    tree.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &tree; }, 10s));
    sim.Char(WXK_ESCAPE);
    sim.Char(WXK_DOWN);
    ASSERT_TRUE(PumpUntil([&] {
        return !m_dlg || tree.Model().Selected() == tree.Model().VisibleRows()[1].pNode;
    }, 30s));
    ASSERT_TRUE(m_dlg && !m_dlg->IsBeingDeleted()) << "Escape in the address book's tree ended the program";
    EXPECT_EQ(RunMark(), "START");
    EXPECT_EQ(HomeCount(), homes + 1);

    help->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == help; }, 10s));
    // The page kept the key: the main window never began its end.
    ASSERT_EQ(RunMark(), "START") << "Escape in the search box ended the program";
    ASSERT_TRUE(m_dlg);
    EXPECT_TRUE(m_dlg->IsShown());
    EXPECT_EQ(HomeCount(), homes + 1);

    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg; }, 30s)) << "Escape on the main window's button did not end the program";
    EXPECT_EQ(RunMark(), "END");
    EXPECT_EQ(HomeCount(), homes + 1);
}

} // namespace

namespace {

// A window of its own over the main window that lets its keys through to
// it (a frame made without stopping them at its edge): the main window sees
// its Escape, and ends the program only for a key pressed in itself.
TEST_F(MainWindowEscapeTest, EscapeOfAnotherWindowThatReachesTheMainWindowEndsNothing)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    // Not while the address book's search box is about to take the keyboard.
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->MainArea()->IsSearchFocusPending(); }, 60s));
    const wxRect main = m_dlg->GetScreenRect();
    auto *frame = new wxFrame(m_dlg.get(), wxID_ANY, "over", main.GetPosition() + wxPoint(100, 100), wxSize(300, 120),
                              wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT);
    const wxWeakRef<wxFrame> over(frame);
    auto *box = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, 30));
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return box->IsShownOnScreen(); }));
    ClickOn(*box);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == box; }, 10s));

    int nReached = 0;
    const auto seen = [&](wxKeyEvent &event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetEventObject() == box)
            ++nReached;
        event.Skip();
    };
    // Bound after the main window's own handling: sees the key first.
    m_dlg->Bind(wxEVT_CHAR_HOOK, seen);
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg || nReached > 0; }, 30s)) << "the key never reached the main window";
    // Whatever it set going has run.
    bool bRan = false;
    wxTheApp->CallAfter([&bRan] { bRan = true; });
    ASSERT_TRUE(PumpUntil([&] { return bRan; }));
    ASSERT_TRUE(m_dlg && m_dlg->IsShown()) << "Escape of another window ended the program";
    EXPECT_EQ(RunMark(), "START");
    if (over)
        over->Destroy();
}

} // namespace
