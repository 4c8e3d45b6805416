// The options window on a display: its pages as the user sees them
// (screenshots are left in this build folder), only the shown tab saving,
// the kind-guide page's items and the icon picker's lock.
#include "CHoverButton.h"
#include "CProgramUserOptCIDDlg.h"
#include "CProgramUserOptDlg.h"
#include "CProgramUserOptUserCustom.h"
#include "CProgramUserOptUserCustomMentIcon.h"
#include "MarkOnScreen.h"
#include "Q_Edit.h"
#include "ScreenCapture.h"
#include "ToolkitCriticals.h"
#include "db_fixture.h"
#include "gui_test_support.h"
#include "options_test_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <functional>

namespace {

// A test stores the rows it needs before Open, which builds the dialog from them, then drives it
// through its handlers. Checks look at the widgets, at the prompts collected in m_shown and,
// through Stored(), at a record read afresh from the database.
class OptionsGuiTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "hvuser");
        m_db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", "hvuser");
        m_opt = std::make_unique<FakeUserOptHost>(m_db, (m_dir / "config").string());
        m_host = std::make_unique<FakeOptionsHost>(*m_opt);
        // The hook takes each prompt's text and answers with m_answerYes, so OK can run to its end
        // unattended. It captures this, so TearDown has to remove it before the test object goes.
        COptionsPrompt::SetHook([this](const std::string &shown) {
            m_shown.push_back(shown);
            return m_answerYes;
        });
    }
    void TearDown() override
    {
        COptionsPrompt::SetHook(nullptr);
        // The dialog is a child of the owner frame, and wxWidgets destroys children with their
        // parent. Dropping the dialog first keeps m_dlg from holding a window that is already
        // gone.
        m_dlg.reset();
        m_owner.reset();
        DbFolderTest::TearDown();
    }
    // Rows are numbered from 1 but the page's items from 0: item 1 shows row 2, with icon
    // stay_step1. The first row gets an empty title, as the greeting has none. There are six icon
    // names, so count may be at most 6.
    void StoreItems(int count, int isCustomMent)
    {
        const char *icons[] = {"stay_call1", "stay_step1", "stay_step2", "absence_ars", "sms_receive", "warning_call"};
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            m_db.SysConfig_Set("hvuser", "PROGRAM_USER_OPT", "CustomGuide_" + n, i == 1 ? "" : "상황 " + n);
            m_db.SysConfig_Set("hvuser", "PROGRAM_USER_OPT", "CustomMent_" + n, "안내 멘트 " + n);
            m_db.SysConfig_Set("hvuser", "PROGRAM_USER_OPT", "CustomImage_" + n, icons[i - 1]);
        }
        m_db.SysConfig_SetInt("hvuser", "PROGRAM_USER_OPT", "IsCustomMent", isCustomMent);
        m_db.SysConfig_Set("hvuser", "PROGRAM_USER_OPT", "MyProfile_Dept", "영업부");
    }
    // The record is loaded before the dialog is built and handed over before the tab is switched.
    // Tab 1 needs no click because the dialog starts there.
    void Open(int tab)
    {
        m_host->main.Load_fromDB(*m_opt);
        m_owner.reset(new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(200, 100)));
        m_dlg.reset(new CProgramUserOptDlg(m_owner.get(), *m_host));
        m_dlg->Move(40, 40);
        ShowAndSettle(m_dlg.get());
        m_dlg->SetUserOptData(m_host->main);
        if (tab == 2)
            m_dlg->OnBnClicked_btnTabDataSave();
        if (tab == 3)
            m_dlg->OnBnClicked_btnTabUserCustom();
        PumpFor(std::chrono::milliseconds(200));
    }
    // What is saved is the screen area under the dialog, so pending painting is done and given 300
    // ms first; otherwise the picture could show an earlier state.
    void Screenshot(const std::string &name)
    {
        m_dlg->Update();
        PumpFor(std::chrono::milliseconds(300));
        const std::string path = TestOutputFolder() + "/" + name;
        EXPECT_TRUE(SaveWindowScreenshot(m_dlg->GetScreenRect(), path)) << path;
    }
    CProgramUserOptData Stored()
    {
        CProgramUserOptData r;
        r.Load_fromDB(*m_opt);
        return r;
    }

    CQDBManager m_db;
    std::unique_ptr<FakeUserOptHost> m_opt;
    std::unique_ptr<FakeOptionsHost> m_host;
    FramePtr<wxFrame> m_owner;
    FramePtr<CProgramUserOptDlg> m_dlg;
    std::vector<std::string> m_shown;
    bool m_answerYes = true;
};

} // namespace

TEST_F(OptionsGuiTest, EveryPageAsTheUserSeesIt)
{
    // Every page laid out in the room it is given: GTK finds no widget
    // squeezed below its least size.
    const ToolkitCriticals criticals;
    // Without a working listener the empty message list expected at the end would prove nothing.
    ASSERT_TRUE(criticals.Listening());
    StoreItems(5, 1);
    Open(1);
    Screenshot("options_tab1_top.png");
    m_dlg->CidPage()->ScrollBy(ScrollStep::Bottom);
    EXPECT_EQ(m_dlg->GetSize(), wxSize(500, 636));
    EXPECT_EQ(m_dlg->CidPage()->ScrollPos(), 640);
    // At the bottom the page has moved up by 640 pixels, so a radio laid out at 1052 stands at 412
    // in the window.
    EXPECT_EQ(m_dlg->CidPage()->Radio(1168)->GetPosition().y, 1052 - 640);
    Screenshot("options_tab1_bottom.png");
    m_dlg->OnBnClicked_btnTabDataSave();
    EXPECT_TRUE(m_dlg->BackupOn()->IsShown());
    EXPECT_FALSE(m_dlg->CidPage()->IsShown());
    Screenshot("options_tab2.png");
    m_dlg->OnBnClicked_btnTabUserCustom();
    CProgramUserOptUserCustom *page = m_dlg->UserCustomPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ItemWindows().size(), 5u);
    Screenshot("options_tab3_top.png");
    page->ScrollBy(ScrollStep::Thumb, 760);
    Screenshot("options_tab3_items.png");
    page->ScrollBy(ScrollStep::Bottom);
    // Each item adds 209 pixels to the 873 of the rest: five items make 1918, and the range is
    // what the client height leaves uncovered.
    EXPECT_EQ(page->ScrollMax(), 873 + 209 * 5 - page->GetClientSize().y);
    Screenshot("options_tab3_bottom.png");
    // front() is reached only when the expectation fails, and then the list has an entry.
    EXPECT_TRUE(criticals.Messages().empty()) << criticals.Messages().front();
}

// The two popup samples of the popup page show whole before the page is
// scrolled: down the middle of each, its title strip, its white inside and
// its bottom frame line are all on the screen.
TEST_F(OptionsGuiTest, ThePopupSamplesShowWholeOnTheUnscrolledPage)
{
    Open(1);
    CProgramUserOptCIDDlg *cid = m_dlg->CidPage();
    ASSERT_EQ(cid->ScrollPos(), 0);
    const wxColour frame(92, 91, 215);
    const wxRect page = cid->GetScreenRect();
    wxImage shot;
    // Walks one pixel column of the capture downwards through three states. Pixels of other
    // colours, such as text, leave the state as it is. A sample cut off at the lower edge ends in
    // state 2 and gives false, since no frame pixel follows the white.
    const auto bottomLineShows = [&](int x) {
        // From the strip down: frame colour, then white, then frame again.
        int phase = 0;
        for (int y = 0; y < shot.GetHeight(); ++y) {
            const bool isFrame = shot.GetRed(x, y) == frame.Red() && shot.GetGreen(x, y) == frame.Green() &&
                                 shot.GetBlue(x, y) == frame.Blue();
            const bool isWhite = shot.GetRed(x, y) == 255 && shot.GetGreen(x, y) == 255 && shot.GetBlue(x, y) == 255;
            if (phase == 0 && isFrame)
                phase = 1;
            else if (phase == 1 && isWhite)
                phase = 2;
            else if (phase == 2 && isFrame)
                return true;
        }
        return false;
    };
    for (int x : {30 + 100, 240 + 100}) {
        SCOPED_TRACE(x);
        // Painted once the page has settled; the column is read again until then.
        EXPECT_TRUE(PumpUntil([&] {
            shot = CaptureScreen(page);
            return shot.IsOk() && bottomLineShows(x);
        }));
    }
    Screenshot("options_tab1_samples.png");
}

// The chosen radio of a group must be told from the others on the screen:
// the data-save tab's pair and a pair of the popup page.
TEST_F(OptionsGuiTest, TheChosenRadiosShowTheirDots)
{
    const auto pump = [](const std::function<bool()> &pred) { return PumpUntil(pred, std::chrono::seconds(10)); };
    // Compares one radio's picture when chosen and when not. The ASSERT lines leave only this
    // lambda, so after a null radio the test goes on with the next pair.
    const auto check = [&](wxRadioButton *radio, wxRadioButton *other, const std::string &name) {
        ASSERT_NE(radio, nullptr);
        ASSERT_NE(other, nullptr);
        wxImage chosen, notChosen;
        // A wxWidgets radio in a group can't be cleared with SetValue(false), so the off state is
        // reached by choosing its partner.
        const MarkChange change = WatchMark(
            radio->GetScreenRect(), [&](bool on) { (on ? radio : other)->SetValue(true); }, pump, &chosen,
            &notChosen);
        EXPECT_TRUE(change.Shows()) << name << ": inside the circle " << change.nChangedInside << " of "
                                    << change.nInside << " pixels change";
        chosen.SaveFile(TestOutputFolder() + "/" + name + "_chosen.png", wxBITMAP_TYPE_PNG);
        notChosen.SaveFile(TestOutputFolder() + "/" + name + "_not_chosen.png", wxBITMAP_TYPE_PNG);
    };
    Open(2);
    check(m_dlg->BackupOn(), m_dlg->BackupOff(), "options_backup_on_radio");
    check(m_dlg->BackupOff(), m_dlg->BackupOn(), "options_backup_off_radio");
    Screenshot("options_tab2_radios.png");
    m_dlg->OnBnClicked_btnTabCid();
    PumpFor(std::chrono::milliseconds(200));
    check(m_dlg->CidPage()->Radio(1258), m_dlg->CidPage()->Radio(1259), "options_autorun_radio");
}

TEST_F(OptionsGuiTest, OnlyTheShownTabSavesAndASecondOkFindsNoChange)
{
    Open(1);
    CProgramUserOptCIDDlg *cid = m_dlg->CidPage();
    cid->Radio(1163)->SetValue(true);
    // SetValue sends no event in wxWidgets, so the click is built by hand and sent to the radio's
    // handler. Without it the model would not learn of size 3.
    wxCommandEvent click(wxEVT_RADIOBUTTON, 1163);
    click.SetEventObject(cid->Radio(1163));
    cid->Radio(1163)->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(cid->Model().IsChecked(1163));

    // Tab 3 shown: the popup page's change is not taken.
    m_dlg->OnBnClicked_btnTabUserCustom();
    CProgramUserOptUserCustom *page = m_dlg->UserCustomPage();
    page->DeptBox()->SetValue(wxString::FromUTF8("  고객지원팀 "));
    EXPECT_EQ(m_dlg->OnBnClicked_btnOk(), OptionsSaveEnd::Saved);
    // The database still has size 2 although 3 is chosen on the hidden popup page, while the
    // department arrives without its outer spaces.
    EXPECT_EQ(Stored().m_nCidSize, 2);
    EXPECT_EQ(Stored().m_strMyProfile_Dept, "고객지원팀");
    EXPECT_EQ(page->DeptBox()->GetText(), "고객지원팀");
    EXPECT_TRUE(m_host->uploads.empty()) << "the kind-guide tab uploads nothing";
    EXPECT_EQ(m_dlg->OnBnClicked_btnOk(), OptionsSaveEnd::NoChange);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"i:설정이 변경되었습니다.", "i:변경사항이 없습니다."}));
    EXPECT_TRUE(m_dlg->IsShown());

    // Back on tab 1 the change is still on screen and now saves.
    m_dlg->OnBnClicked_btnTabCid();
    EXPECT_EQ(m_dlg->OnBnClicked_btnOk(), OptionsSaveEnd::Saved);
    EXPECT_EQ(Stored().m_nCidSize, 3);
    EXPECT_EQ(m_host->applied.size(), 1u);
}

TEST_F(OptionsGuiTest, KeepingAutomaticBackupPutsTheRadiosBack)
{
    // Must precede Open, which loads the record; the change from this 1 to off is what makes OK
    // ask.
    m_db.SysConfig_SetInt("hvuser", "PROGRAM_USER_OPT", "UseUserDataBackup", 1);
    Open(2);
    ASSERT_TRUE(m_dlg->BackupOn()->GetValue());
    m_dlg->BackupOff()->SetValue(true);
    ASSERT_FALSE(m_dlg->BackupOn()->GetValue());
    // The hook reads this flag when the prompt appears, so it has to be set before OK. A no puts
    // the radios back and leaves the stored 1.
    m_answerYes = false;
    EXPECT_EQ(m_dlg->OnBnClicked_btnOk(), OptionsSaveEnd::KeptBackupOn);
    EXPECT_TRUE(m_dlg->BackupOn()->GetValue());
    EXPECT_FALSE(m_dlg->BackupOff()->GetValue());
    EXPECT_EQ(Stored().m_nUseUserDataBackup, 1);
}

TEST_F(OptionsGuiTest, SixItemsLoseTheFifthAndSaveFiveTriples)
{
    StoreItems(6, 1);
    Open(3);
    CProgramUserOptUserCustom *page = m_dlg->UserCustomPage();
    ASSERT_EQ(page->ItemWindows().size(), 6u);
    EXPECT_FALSE(page->AddButton()->IsShown());
    // Index 4 is the fifth item. The former sixth moves into its place and is renumbered from 5 to
    // 4, so its phrase and its icon warning_call are saved as the fifth triple.
    page->RemoveItem(4);
    ASSERT_EQ(page->ItemWindows().size(), 5u);
    EXPECT_EQ(page->ItemWindows()[4]->Model().Index(), 4);
    EXPECT_TRUE(page->AddButton()->IsShown());
    EXPECT_EQ(m_dlg->OnBnClicked_btnOk(), OptionsSaveEnd::Saved);
    const CProgramUserOptData stored = Stored();
    ASSERT_TRUE(stored.m_pArrCustomMent);
    EXPECT_EQ(*stored.m_pArrCustomMent,
              (std::vector<std::string>{"안내 멘트 1", "안내 멘트 2", "안내 멘트 3", "안내 멘트 4", "안내 멘트 6"}));
    EXPECT_EQ(stored.m_pArrCustomImage->back(), "warning_call");

    // A new item must be filled in before a save.
    page->OnBnClickedAdd();
    ASSERT_EQ(page->ItemWindows().size(), 6u);
    EXPECT_EQ(m_dlg->OnBnClicked_btnOk(), OptionsSaveEnd::Incomplete);
    EXPECT_EQ(m_shown.back(), "i:상황 혹은 멘트를 모두 입력해 주세요.");
    // The refused save leaves the phrase list with the five entries of the save before.
    EXPECT_EQ(Stored().m_pArrCustomMent->size(), 5u);
}

TEST_F(OptionsGuiTest, TypedPhrasesKeepTheirLimitAndAreStoredAsShown)
{
    StoreItems(4, 1);
    Open(3);
    CProgramUserOptUserCustomMent *item = m_dlg->UserCustomPage()->ItemWindows()[2];
    Q_Edit *phrase = item->PhraseBox();
    std::string fifty;
    // A Korean syllable counts as two bytes towards the limit, though it takes three in this UTF-8
    // string. Fifty make exactly 100 and are accepted; one more letter makes 101.
    for (int i = 0; i < 50; ++i)
        fifty += "가";
    phrase->SetValue(wxString::FromUTF8(fifty));
    EXPECT_EQ(phrase->GetText(), fifty);
    phrase->SetValue(wxString::FromUTF8(fifty + "a"));
    EXPECT_EQ(phrase->GetText(), fifty) << "over 100 bytes the last text comes back";

    phrase->SetValue(wxString::FromUTF8("고객님 잠시만 기다려 주시면 바로 연결해 드리겠습니다"));
    EXPECT_EQ(m_dlg->OnBnClicked_btnOk(), OptionsSaveEnd::Saved);
    const std::string stored = (*Stored().m_pArrCustomMent)[2];
    // The typed sentence has no line breaks of its own, so a \r\n in the stored text can come only
    // from the box's wrapping.
    EXPECT_NE(stored.find("\r\n"), std::string::npos) << "the box's wrapped lines are stored as lines: " << stored;
    std::string joined;
    // Filtering single bytes works in UTF-8, where no byte of a multi-byte character equals \r or
    // \n. The result matches the typed sentence because wrapped lines keep their trailing spaces.
    for (char ch : stored)
        if (ch != '\r' && ch != '\n')
            joined += ch;
    EXPECT_EQ(joined, "고객님 잠시만 기다려 주시면 바로 연결해 드리겠습니다");
}

TEST_F(OptionsGuiTest, TheIconPickerLocksTheWindowUntilItAnswers)
{
    StoreItems(4, 1);
    Open(3);
    CProgramUserOptUserCustomMent *item = m_dlg->UserCustomPage()->ItemWindows()[1];
    item->OnBnClickedIcon();
    CProgramUserOptUserCustomMentIcon *picker = item->Picker();
    ASSERT_NE(picker, nullptr);
    PumpUntil([picker] { return picker->IsShownOnScreen(); });
    EXPECT_TRUE(m_dlg->IsCustomMentIconOpen());
    EXPECT_FALSE(m_dlg->IsEnabled());
    EXPECT_EQ(picker->SelectedIndex(), 0) << "the stored key stay_step1";
    // A second item cannot open another picker meanwhile.
    m_dlg->UserCustomPage()->ItemWindows()[2]->OnBnClickedIcon();
    EXPECT_EQ(m_dlg->UserCustomPage()->ItemWindows()[2]->Picker(), nullptr);
    // Index 10 is the key sms_receive; OK hands it to the item and frees the dialog.
    picker->SetSelectedIndex(10);
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(SaveWindowScreenshot(picker->GetScreenRect(), TestOutputFolder() + "/options_icon_picker.png"));
    picker->OnBnClickedOk();
    EXPECT_FALSE(picker->IsShown());
    EXPECT_FALSE(m_dlg->IsCustomMentIconOpen());
    EXPECT_TRUE(m_dlg->IsEnabled());
    EXPECT_EQ(item->Model().IconKey(), "sms_receive");

    // Reopening starts from the item's present key, so index 10 is selected again. Cancel frees
    // the dialog just as OK does and leaves the key.
    item->OnBnClickedIcon();
    EXPECT_EQ(item->Picker(), picker) << "the picker is reused";
    EXPECT_EQ(picker->SelectedIndex(), 10);
    picker->OnBnClickedCancel();
    EXPECT_TRUE(m_dlg->IsEnabled());
    EXPECT_EQ(item->Model().IconKey(), "sms_receive");
}

// The toolkit lays a radio out in the box the window gives it: one that
// asks for more (room for a text it does not have) is squeezed at every
// layout. Every radio of the three pages and of the icon picker fits.
TEST_F(OptionsGuiTest, EveryRadioFitsTheBoxItIsGiven)
{
    StoreItems(4, 1);
    Open(3);
    CProgramUserOptUserCustomMent *item = m_dlg->UserCustomPage()->ItemWindows()[0];
    item->OnBnClickedIcon();
    ASSERT_NE(item->Picker(), nullptr);
    PumpUntil([item] { return item->Picker()->IsShownOnScreen(); });

    int nRadios = 0;
    // A std::function because the walk calls itself for each child. GetChildren also lists hidden
    // windows, so the pages of the other tabs are covered while tab 3 is shown.
    std::function<void(wxWindow *)> check = [&](wxWindow *w) {
        if (auto *radio = dynamic_cast<wxRadioButton *>(w)) {
            ++nRadios;
            const wxSize best = radio->GetBestSize();
            const wxSize box = radio->GetSize();
            EXPECT_TRUE(best.x <= box.x && best.y <= box.y)
                << "\"" << radio->GetLabel().utf8_str() << "\" (" << radio->GetId() << ") asks " << best.x << "x"
                << best.y << " in " << box.x << "x" << box.y;
        }
        for (wxWindow *child : w->GetChildren())
            check(child);
    };
    check(m_dlg.get()); // the picker is the window's child
    // The sum of 40 guards the walk itself: radios missing from the window tree would otherwise
    // pass unseen. The 24 are the rows of PopupOptionRadios().
    EXPECT_EQ(nRadios, 2 + 24 + 2 + 12) << "the data-save pair, the popup page, the phrase pair and the picker";
    item->Picker()->OnBnClickedCancel();
}

TEST_F(OptionsGuiTest, StandardPhrasesDisableTheItemsAndCancelForgetsEdits)
{
    StoreItems(4, 0);
    Open(3);
    CProgramUserOptUserCustom *page = m_dlg->UserCustomPage();
    CProgramUserOptUserCustomMent *item = page->ItemWindows()[1];
    item->OnBnClickedIcon();
    EXPECT_EQ(item->Picker(), nullptr) << "no icon choice while the standard phrases are in use";
    EXPECT_EQ(page->AddButton()->GetCheck(), 1);
    page->OnBnClickedAdd();
    EXPECT_EQ(page->ItemWindows().size(), 4u);

    // SetValue changes the radio without an event, so the handler is called directly to switch the
    // page to the user's own phrases.
    page->RadioCustom()->SetValue(true);
    page->OnRadioClicked(1);
    EXPECT_TRUE(item->Model().IsEnabled());
    EXPECT_EQ(page->AddButton()->GetCheck(), 0);
    page->OnBnClickedAdd();
    EXPECT_EQ(page->ItemWindows().size(), 5u);

    // Cancel drops the page together with its fifth item and the switch to own phrases. The page
    // returned afterwards is built from the stored rows, hence four items and a stored 0.
    m_dlg->OnBnClicked_btnCancel();
    EXPECT_FALSE(m_dlg->IsShown());
    ASSERT_NE(m_dlg->UserCustomPage(), nullptr);
    EXPECT_EQ(m_dlg->UserCustomPage()->ItemWindows().size(), 4u) << "a new page reads the stored data";
    EXPECT_EQ(Stored().m_nIsCustomMent, 0);
}
