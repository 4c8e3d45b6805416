// The import-source chooser on a display of its own; its screenshot is left
// in the build folder.
#include "CUserDataImportFromDlg.h"

#include "CHoverButton.h"
#include "MarkOnScreen.h"
#include "ScreenCapture.h"
#include "gui_test_support.h"
#include "skin_names.h"
#include "skin_picture_probe.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

// Calls the window's handlers directly instead of clicking. Each case supplies a state and a
// scripted answer, then compares the modal result, the recorded source, the number of messages and
// the options tab.
TEST(ChooserGuiTest, RecordsTheChoiceOrFallsBackToThePc)
{
    struct Case {
        const char *name;
        ImportSourceState state;
        bool clickServer;
        bool answerYes;
        int expectedResult;
        int expectedFrom;
        size_t messages;
        // -1 when the options must not open.
        int optionsTab;
    };
    // The state's values are: no version server, backup flag, service on. Only the Yes to the
    // consent question ends cancelled, because that answer closes the window before Next can.
    const Case cases[] = {
        {"untouched", {false, 1, true}, false, false, wxID_OK, kImportFromPc, 0, -1},
        {"server allowed", {false, 1, true}, true, false, wxID_OK, kImportFromServer, 0, -1},
        {"service busy", {false, 1, false}, true, false, wxID_OK, kImportFromPc, 1, -1},
        {"no consent, no", {false, 0, true}, true, false, wxID_OK, kImportFromPc, 1, -1},
        {"no consent, yes", {false, 0, true}, true, true, wxID_CANCEL, kImportFromPc, 1, kOptionsBackupTab},
        {"no version server", {true, 1, true}, false, false, wxID_OK, kImportFromPc, 0, -1},
    };
    auto *owner = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(50, 50), wxSize(400, 300));
    ShowAndSettle(owner);
    {
        auto *shown = new CUserDataImportFromDlg(owner, {});
        // This window is shown without DoModal, which would otherwise set the label.
        shown->ServerRadio()->SetLabel(wxString::FromUTF8(kServerItemPriCallMemo));
        ShowAndSettle(shown);
        SaveWindowScreenshot(shown->GetScreenRect(), TestOutputFolder() + "/userdata_import_from.png");
        shown->Destroy();
        PumpFor(30ms);
    }
    for (const Case &c : cases) {
        std::vector<std::string> messages;
        int optionsTab = -1;
        CUserDataImportFromDlg::Host host;
        // The callbacks refer to this pass's locals, which is sound because DoModal returns before
        // those go out of scope.
        host.state = [&c] { return c.state; };
        host.openOptions = [&optionsTab](int nTab) { optionsTab = nTab; };
        host.message = [&](wxWindow *, const std::string &text, bool) {
            messages.push_back(text);
            return c.answerYes;
        };
        auto *dlg = new CUserDataImportFromDlg(owner, host);
        dlg->m_strServerItemText = kServerItemTodoMemo;
        bool bChecked = false;
        // Queued before DoModal blocks and run by its event loop, by which time DoModal has set
        // the label and the enabled state under test.
        dlg->CallAfter([&, dlg] {
            EXPECT_EQ(dlg->ServerRadio()->IsEnabled(), !c.state.bNoVersionServer) << c.name;
            EXPECT_EQ(dlg->ServerRadio()->GetLabel().utf8_string(), kServerItemTodoMemo) << c.name;
            if (c.clickServer) {
                dlg->ServerRadio()->SetValue(true);
                // SetValue raises no event, so the handler is called by hand, as a user's click
                // would do.
                dlg->OnBnClicked_radioServer();
            }
            bChecked = true;
            // A Yes in the handler above has already ended the modal state, and Next must not end
            // it a second time.
            if (dlg->IsModal())
                dlg->OnBnClicked_btnNext();
        });
        EXPECT_EQ(dlg->DoModal(), c.expectedResult) << c.name;
        // Expectations that never ran would report nothing, so the flag proves that the queued
        // steps were reached.
        EXPECT_TRUE(bChecked) << c.name;
        EXPECT_EQ(dlg->m_nImportFrom, c.expectedFrom) << c.name;
        EXPECT_EQ(messages.size(), c.messages) << c.name;
        EXPECT_EQ(optionsTab, c.optionsTab) << c.name;
        dlg->Destroy();
        // Destroy on a top-level window only schedules its deletion; handling events for a moment
        // lets it happen before the next case.
        PumpFor(30ms);
    }
    owner->Destroy();
    PumpFor(30ms);
}

// Next and Cancel are the picture buttons at their boxes, shown on the
// screen, and the user's real click on each ends the window with its
// result: Next with the chosen source, Cancel cancelled.
TEST(ChooserGuiTest, PictureButtonsShowAndEndTheWindowOnARealClick)
{
    struct Case {
        const char *name;
        bool chooseServer;
        bool clickNext;
        int expectedResult;
        int expectedFrom;
    };
    // The cancel case chooses the server and still expects the PC, since only Next copies the
    // radio's state into m_nImportFrom.
    const Case cases[] = {
        {"next, pc", false, true, wxID_OK, kImportFromPc},
        {"next, server", true, true, wxID_OK, kImportFromServer},
        {"cancel", true, false, wxID_CANCEL, kImportFromPc},
    };
    auto *owner = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(50, 50), wxSize(400, 300));
    ShowAndSettle(owner);
    for (const Case &c : cases) {
        CUserDataImportFromDlg::Host host;
        // The server radio stays enabled with this state. The other callbacks can stay unset,
        // because the test sets the radio with SetValue, which starts no check.
        host.state = [] { return ImportSourceState{false, 1, true}; };
        auto *dlg = new CUserDataImportFromDlg(owner, host);
        dlg->m_strServerItemText = kServerItemPriAddress;
        bool bClicked = false;
        dlg->CallAfter([&, dlg] {
            // The pointer off the window: a button under it from the case
            // before would show its hover face.
            const wxPoint away = owner->GetScreenPosition() + wxPoint(8, 8);
            wxUIActionSimulator().MouseMove(away);
            EXPECT_TRUE(PumpUntil([&] { return wxGetMousePosition() == away; }, 20s)) << c.name;
            struct Shown {
                CHoverButton &button;
                unsigned picture;
                wxRect place;
            };
            // The rectangles repeat the positions and sizes given in the window's constructor, so
            // moving a button there means changing them here as well.
            const Shown shown[] = {{dlg->NextButton(), IDB_IMPORTFROM_BTN_NEXT, wxRect(80, 112, 61, 21)},
                                   {dlg->CancelButton(), IDB_PROGRESS_BTN_CANCEL, wxRect(145, 112, 61, 21)}};
            for (const Shown &s : shown) {
                // The name shows which picture was loaded; the comparison below shows that it
                // reached the screen, waiting up to 20 seconds for more than 95 percent of it to
                // match.
                EXPECT_EQ(s.button.GetBitmapName(), FindSkin(s.picture)->name) << c.name;
                EXPECT_EQ(s.button.GetRect(), s.place) << c.name;
                const wxPoint at = s.button.GetScreenPosition();
                EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, s.picture) > 0.95; }, 20s))
                    << c.name << " " << s.picture << " " << SkinPictureShare(at, s.picture);
            }
            if (c.chooseServer)
                dlg->ServerRadio()->SetValue(true);
            CHoverButton &button = c.clickNext ? dlg->NextButton() : dlg->CancelButton();
            const wxRect r = button.GetScreenRect();
            wxUIActionSimulator sim;
            // Aims at the middle: in a 61 by 21 button that is 30 and 10 pixels from its top left
            // corner.
            sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
            // The press finds the button armed once it shows its hover face.
            // The click is left to the window's own modal loop: ended inside
            // a nested loop, the window would quit that one instead.
            if (PumpUntil([&] { return button.IsHover(); }, 20s)) {
                sim.MouseClick();
                bClicked = true;
            }
        });
        // A click that never arrives fails the case instead of hanging it.
        wxTimer giveUp;
        giveUp.Bind(wxEVT_TIMER, [dlg](wxTimerEvent &) {
            // The result -1 equals no expected value, so a timeout appears as a failed comparison;
            // a window that has already ended is left alone.
            if (dlg->IsModal())
                dlg->EndModal(-1);
        });
        giveUp.StartOnce(60000);
        EXPECT_EQ(dlg->DoModal(), c.expectedResult) << c.name;
        EXPECT_TRUE(bClicked) << c.name << ": the pointer never reached the button";
        EXPECT_EQ(dlg->m_nImportFrom, c.expectedFrom) << c.name;
        dlg->Destroy();
        PumpFor(30ms);
    }
    owner->Destroy();
    PumpFor(30ms);
}

// Which source is chosen must show: the chosen radio's dot is drawn, the
// other's not.
TEST(ChooserGuiTest, TheChosenSourceShowsItsDot)
{
    auto *owner = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(50, 50), wxSize(400, 300));
    ShowAndSettle(owner);
    // An empty host is enough: DoModal is not called, and SetValue does not start the server check
    // that would ask the host for its state.
    auto *dlg = new CUserDataImportFromDlg(owner, {});
    ShowAndSettle(dlg);
    wxRadioButton *pc = dlg->PcRadio();
    wxRadioButton *server = dlg->ServerRadio();
    const auto pump = [](const std::function<bool()> &pred) { return PumpUntil(pred, 10s); };
    for (wxRadioButton *radio : {pc, server}) {
        wxRadioButton *other = radio == pc ? server : pc;
        // The mark is switched off by choosing the other radio, because a radio in a group is
        // cleared when its neighbour is chosen. Both take a turn, so each dot is seen to come and
        // go.
        const MarkChange change =
            WatchMark(radio->GetScreenRect(), [&](bool on) { (on ? radio : other)->SetValue(true); }, pump);
        EXPECT_TRUE(change.Shows()) << radio->GetLabel().utf8_string() << ": inside the circle "
                                    << change.nChangedInside << " of " << change.nInside << " pixels change";
    }
    // Set explicitly so that the picture fits its file name whichever radio the loop left chosen;
    // the pause gives the window time to repaint.
    pc->SetValue(true);
    PumpFor(300ms);
    SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/userdata_import_from_pc_chosen.png");
    dlg->Destroy();
    owner->Destroy();
    PumpFor(30ms);
}

} // namespace
