// The import-source chooser on a display of its own; its screenshot is left
// in the build folder.
#include "CUserDataImportFromDlg.h"

#include "MarkOnScreen.h"
#include "ScreenCapture.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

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
        int optionsTab;
    };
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
        host.state = [&c] { return c.state; };
        host.openOptions = [&optionsTab](int nTab) { optionsTab = nTab; };
        host.message = [&](wxWindow *, const std::string &text, bool) {
            messages.push_back(text);
            return c.answerYes;
        };
        auto *dlg = new CUserDataImportFromDlg(owner, host);
        dlg->m_strServerItemText = kServerItemTodoMemo;
        bool bChecked = false;
        dlg->CallAfter([&, dlg] {
            EXPECT_EQ(dlg->ServerRadio()->IsEnabled(), !c.state.bNoVersionServer) << c.name;
            EXPECT_EQ(dlg->ServerRadio()->GetLabel().utf8_string(), kServerItemTodoMemo) << c.name;
            if (c.clickServer) {
                dlg->ServerRadio()->SetValue(true);
                dlg->OnBnClicked_radioServer();
            }
            bChecked = true;
            if (dlg->IsModal())
                dlg->OnBnClicked_btnNext();
        });
        EXPECT_EQ(dlg->DoModal(), c.expectedResult) << c.name;
        EXPECT_TRUE(bChecked) << c.name;
        EXPECT_EQ(dlg->m_nImportFrom, c.expectedFrom) << c.name;
        EXPECT_EQ(messages.size(), c.messages) << c.name;
        EXPECT_EQ(optionsTab, c.optionsTab) << c.name;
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
    auto *dlg = new CUserDataImportFromDlg(owner, {});
    ShowAndSettle(dlg);
    wxRadioButton *pc = dlg->PcRadio();
    wxRadioButton *server = dlg->ServerRadio();
    const auto pump = [](const std::function<bool()> &pred) { return PumpUntil(pred, 10s); };
    for (wxRadioButton *radio : {pc, server}) {
        wxRadioButton *other = radio == pc ? server : pc;
        const MarkChange change =
            WatchMark(radio->GetScreenRect(), [&](bool on) { (on ? radio : other)->SetValue(true); }, pump);
        EXPECT_TRUE(change.Shows()) << radio->GetLabel().utf8_string() << ": inside the circle "
                                    << change.nChangedInside << " of " << change.nInside << " pixels change";
    }
    pc->SetValue(true);
    PumpFor(300ms);
    SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/userdata_import_from_pc_chosen.png");
    dlg->Destroy();
    owner->Destroy();
    PumpFor(30ms);
}

} // namespace
