// Every window and page of the program, opened against the simulator, shows
// its texts whole: a walk over each window's controls compares every text's
// extent in its control's font with the room the control gives it, and a
// check box's (and a radio button's) two states must differ on the screen.
// Each window leaves a screenshot in the test output folder. A new window is
// covered by adding its opener to the table of its group (one case each).
#include "CAddressGroupInputDlg.h"
#include "CAddressInputDlg.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CCtcAnnounceDlg.h"
#include "CDeviceAreaDlg.h"
#include "CMainAreaDlg.h"
#include "CMessageBox.h"
#include "MessageBoxes.h"
#include "ModalWindows.h"
#include "CMiniModeDlg.h"
#include "CQListDlg.h"
#include "CProgramUserOptDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CRecordDownloadDlg.h"
#include "CSmsChatDlg.h"
#include "CSmsChatHtmlView.h"
#include "CSmsDeviceDlg.h"
#include "recording_service_source.h"
#include "CSmsReserveTimeDlg.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MainRecordingWindows.h"
#include "CTodoMemoMngDlg.h"
#include "CTellaneMyInfoDlg.h"
#include "CTodoMemoViewDlg.h"
#include "CWriteFaultNoticeDlg.h"
#include "db_write_fault.h"
#include "CCallMemoInputDlg.h"
#include "MarkOnScreen.h"
#include "cid_popup_fixture.h"
#include "message_box_answerer.h"
#include "main_window_fixture.h"
#include "text_fit_walker.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using namespace cid_popup_test;

const auto kPump = [](const std::function<bool()> &pred) { return PumpUntil(pred, 20s); };

// A radio button of the same group as radio, to choose instead of it.
wxRadioButton *GroupPeer(wxRadioButton &radio)
{
    for (wxWindow *sibling : radio.GetParent()->GetChildren())
        if (auto *peer = dynamic_cast<wxRadioButton *>(sibling); peer && peer != &radio && peer->IsShownOnScreen())
            return peer;
    return nullptr;
}

// Looks at windows one after another and keeps what it found.
class TextFitLooker {
public:
    // How a window comes up: the window to look at, or null when it did not.
    struct Opener {
        std::string name;
        std::function<wxWindow *()> open;
        // Puts the window away again (nothing for a page of the main window).
        std::function<void(wxWindow &)> close;
        // open shows a modal window and returns once it has ended: the
        // window is looked at while it runs, then ended.
        bool bModal = false;
        // What is done to a modal window before it is looked at (the page
        // of it to show).
        std::function<void(wxWindow &)> prepare = {};
    };

    explicit TextFitLooker(wxWindow &parent) : m_padding(ControlPadding::Measure(parent)) {}

    void Run(const std::vector<Opener> &openers)
    {
        for (const Opener &opener : openers) {
            SCOPED_TRACE(opener.name);
            if (opener.bModal) {
                RunModal(opener);
                continue;
            }
            wxWindow *window = opener.open();
            EXPECT_NE(window, nullptr) << opener.name << " did not open";
            if (window == nullptr)
                continue;
            Look(*window, opener.name);
            if (opener.close)
                opener.close(*window);
        }
    }

    int Windows() const { return m_nWindows; }
    const std::vector<std::string> &Clips() const { return m_clips; }
    std::string Report() const
    {
        std::string all;
        for (const std::string &clip : m_clips)
            all += clip + "\n";
        return all;
    }

private:
    void RunModal(const Opener &opener)
    {
        wxDialog *const outer = InnermostModalWindow();
        bool bLooked = false;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            wxDialog *modal = InnermostModalWindow();
            if (modal == nullptr || modal == outer || !modal->IsShownOnScreen()) {
                watch.StartOnce(50);
                return;
            }
            if (opener.prepare)
                opener.prepare(*modal);
            Look(*modal, opener.name);
            bLooked = true;
            modal->EndModal(wxID_CANCEL);
        });
        watch.StartOnce(50);
        opener.open();
        watch.Stop();
        EXPECT_TRUE(bLooked) << opener.name << " did not open";
    }

    // Waits for the window to show and paint, saves its picture, walks it.
    void Look(wxWindow &window, const std::string &name)
    {
        ASSERT_TRUE(PumpUntil([&] { return window.IsShownOnScreen(); })) << name;
        // Over whatever opened it, and painted: layout and painting of what
        // the opener changed come on idle; the screen is read once it rests.
        // Raised twice: a window the opener's work brings forward a moment
        // later (the main window after a popup's command) would otherwise
        // stand over the one looked at in its picture.
        for (int nRaise = 0; nRaise < 2; ++nRaise) {
            wxGetTopLevelParent(&window)->Raise();
            SettledCapture(window.GetScreenRect(), kPump);
        }
        // A window the user cannot see whole is a fault of its own.
        const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
        EXPECT_TRUE(screen.Contains(window.GetScreenRect()))
            << name << " at " << window.GetScreenRect().x << "," << window.GetScreenRect().y << " "
            << window.GetScreenRect().width << "x" << window.GetScreenRect().height << " on a screen of "
            << screen.width << "x" << screen.height;
        Shot(window, "text_fit_" + name);
        ++m_nWindows;
        for (const TextClip &clip : FindClippedTexts(window, name, m_padding))
            m_clips.push_back(clip.Describe());
        LookAtMarks(window, name);
    }

    static void SaveMarks(const wxImage &on, const wxImage &off, const std::string &name)
    {
        if (on.IsOk())
            on.SaveFile(TestOutputFolder() + "/text_fit_" + name + "_on.png", wxBITMAP_TYPE_PNG);
        if (off.IsOk())
            off.SaveFile(TestOutputFolder() + "/text_fit_" + name + "_off.png", wxBITMAP_TYPE_PNG);
    }

    // A check box's two states, and a radio button's, differ on the screen.
    static void LookAtMarks(wxWindow &window, const std::string &name)
    {
        // Kept over the program's other windows while its marks are read.
        wxWindow &top = *wxGetTopLevelParent(&window);
        if (auto *check = dynamic_cast<wxCheckBox *>(FirstShownCheckBox(window))) {
            const bool was = check->GetValue();
            wxImage on, off;
            const MarkChange change = WatchMark(
                check->GetScreenRect(),
                [&](bool state) {
                    top.Raise();
                    check->SetValue(state);
                },
                kPump, &on, &off);
            SaveMarks(on, off, name + "_check");
            if (!change.Shows())
                SaveMarks(CaptureScreen(window.GetScreenRect()), {}, name + "_at_check");
            check->SetValue(was);
            EXPECT_TRUE(change.Shows()) << name << ": check box #" << check->GetId() << " \""
                                        << check->GetLabel().utf8_string() << "\" changes " << change.nChangedInside
                                        << " of " << change.nInside << " pixels inside its mark, at "
                                        << check->GetScreenRect().x << "," << check->GetScreenRect().y << " in "
                                        << window.GetScreenRect().x << "," << window.GetScreenRect().y;
        }
        if (auto *radio = dynamic_cast<wxRadioButton *>(FirstShownRadio(window))) {
            wxRadioButton *peer = GroupPeer(*radio);
            if (peer == nullptr)
                return;
            wxRadioButton *was = radio->GetValue() ? radio : peer->GetValue() ? peer : nullptr;
            wxImage on, off;
            const MarkChange change = WatchMark(
                radio->GetScreenRect(),
                [&](bool state) {
                    top.Raise();
                    (state ? radio : peer)->SetValue(true);
                },
                kPump, &on, &off);
            SaveMarks(on, off, name + "_radio");
            if (was)
                was->SetValue(true);
            EXPECT_TRUE(change.Shows()) << name << ": radio #" << radio->GetId() << " \""
                                        << radio->GetLabel().utf8_string() << "\" changes " << change.nChangedInside
                                        << " of " << change.nInside << " pixels inside its dot";
        }
    }

    ControlPadding m_padding;
    std::vector<std::string> m_clips;
    int m_nWindows = 0;
};

using Opener = TextFitLooker::Opener;

// The top-level window that action brings up.
wxWindow *NewTopLevel(const std::function<void()> &action)
{
    const std::set<wxWindow *> before = ShownTopLevels();
    action();
    wxWindow *found = nullptr;
    PumpUntil([&] {
        for (wxWindow *w : ShownTopLevels())
            if (!before.count(w))
                found = w;
        return found != nullptr;
    });
    return found;
}

void Hide(wxWindow &window)
{
    window.Hide();
}
void Destroy(wxWindow &window)
{
    window.Destroy();
}

// Three pictures of the size a phone's camera gives, for the picture rows
// of the compose panel and the conversation window.
std::vector<std::string> ThreePictures(const std::filesystem::path &folder)
{
    // Every kind of picture, as the program registers them at its start.
    wxInitAllImageHandlers();
    std::vector<std::string> paths;
    const char *const names[] = {"견적서_사진.png", "매장_입구.png", "2024년_행사_안내문.png"};
    for (const char *name : names) {
        wxImage picture(640, 480);
        picture.SetRGB(wxRect(0, 0, 640, 480), 40, 120, 200);
        const std::string path = (folder / name).string();
        if (picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG))
            paths.push_back(path);
    }
    return paths;
}

// A history of three hundred pages, for the page buttons' largest numbers.
class ThreeHundredPages : public IListRowSource {
public:
    explicit ThreeHundredPages(int nPageSize) : m_nRows(300 * nPageSize) {}
    int CountRows(int nLimit) override { return nLimit > 0 ? std::min(nLimit, m_nRows) : m_nRows; }
    int ShowRows(int, int nCount) override { return nCount; }
    const ListRowView &Row(int) override { return m_row; }

private:
    int m_nRows;
    ListRowView m_row{QLISTITEM_TYPE_CALLLOG, 0, false, "010-7777-8888", "", "오후 02:05:09", "", "", ""};
};

class LoginTextFitTest : public MainWindowLoginTest {};

TEST_F(LoginTextFitTest, TheLoginWindowAndTheControlsWindowsShowTheirTextsWhole)
{
    // The operator control's windows that the login window's buttons and a
    // refused login bring up.
    const auto control = [this](int button) {
        return [this, button] { return NewTopLevel([&] { Press(button); }); };
    };
    const std::vector<Opener> openers = {
        {"login", [this]() -> wxWindow * { return &Login(); }, nullptr},
        {"control_user_join", control(CLoginDlg::IDC_BTN_JOIN), Destroy},
        {"control_find_password", control(CLoginDlg::IDC_BTN_FIND_PASSWORD), Destroy},
        {"control_line_join", control(CLoginDlg::IDC_BTN_LINE_JOIN), Destroy},
        {"control_login_refusal",
         [this] { return NewTopLevel([this] { LogIn(hvsim::kDemoUser, "wrong-Pass1!"); }); }, Destroy},
    };
    TextFitLooker looker(Login());
    looker.Run(openers);
    EXPECT_EQ(looker.Windows(), static_cast<int>(openers.size()));
    EXPECT_TRUE(looker.Clips().empty()) << looker.Clips().size() << " texts do not fit:\n" << looker.Report();
}

// The program's windows, looked at in a few cases by group so that each case
// stays short. A new window goes into the table of its group.
class WindowTextFitTest : public CidPopupTest {
protected:
    void SetUp() override
    {
        CidPopupTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->AddressbookPage() != nullptr; }, 30s));
        UsePopupClass(1);
        // A call whose popup stays, with an eleven-digit number in the lists.
        m_call = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "answered"}, {"record", true}, {"end", false}});
        ASSERT_TRUE(PumpUntil([&] {
            CCidDlg *popup = NativePopupOf(m_call);
            return popup && popup->IsShownOnScreen();
        }));
        std::filesystem::create_directories(m_folder.Path() / "pictures");
        m_pictures = ThreePictures(m_folder.Path() / "pictures");
        ASSERT_EQ(m_pictures.size(), 3u);
    }

    // Looks at every window of a group, in order.
    void LookAtEach(const std::vector<Opener> &openers)
    {
        TextFitLooker looker(*m_dlg);
        looker.Run(openers);
        EXPECT_EQ(looker.Windows(), static_cast<int>(openers.size()));
        EXPECT_TRUE(looker.Clips().empty()) << looker.Clips().size() << " texts do not fit:\n" << looker.Report();
    }

    // A page of the main window, shown by its tab.
    std::function<wxWindow *()> Page(int tab)
    {
        return [this, tab]() -> wxWindow * {
            m_dlg->MainArea()->ShowTab(tab);
            return m_dlg.get();
        };
    }
    // Shows the tabs, and runs what showing them queued (the list's focus).
    void ShowTabs(std::initializer_list<int> tabs)
    {
        for (int tab : tabs)
            m_dlg->MainArea()->ShowTab(tab);
        bool bRan = false;
        wxTheApp->CallAfter([&bRan] { bRan = true; });
        ASSERT_TRUE(PumpUntil([&] { return bRan; }));
    }

    std::string m_call;
    ThreeHundredPages m_pages{10};
    std::vector<std::string> m_pictures;
};

TEST_F(WindowTextFitTest, TheMainWindowsPagesAndTheCallersPopupShowTheirTextsWhole)
{
    LookAtEach({
        {"caller_popup", [&]() -> wxWindow * { return NativePopupOf(m_call); }, nullptr},
        {"call_memo_editor",
         [&] {
             return NewTopLevel([&] {
                 CCidDlg *popup = NativePopupOf(m_call);
                 if (popup)
                     Press(*popup, IDC_CID_MEMO_WRITE);
             });
         },
         Hide},
        {"addressbook", Page(MAINTAB_ADDRESSBOOK), nullptr},
        {"call_log", Page(MAINTAB_CALLLOG), nullptr},
        {"sms_log", Page(MAINTAB_SMSLOG), nullptr},
        {"call_memo", Page(MAINTAB_CALLMEMO), nullptr},
        {"todo_memo", Page(MAINTAB_TODOMEMO), nullptr},
        {"dial_pad",
         [this]() -> wxWindow * {
             m_dlg->DeviceArea()->OnBnClicked_btnPhone();
             return m_dlg.get();
         },
         nullptr},
        {"compose",
         [this]() -> wxWindow * {
             m_dlg->DeviceArea()->OnBnClicked_btnSms();
             return m_dlg.get();
         },
         nullptr},
        {"compose_three_pictures",
         [&]() -> wxWindow * {
             if (!m_dlg->DeviceArea()->IsSmsPanelVisible())
                 m_dlg->DeviceArea()->OnBnClicked_btnSms();
             CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
             if (panel == nullptr)
                 return nullptr;
             MessageBoxAnswerer answer;
             panel->AttachFiles(m_pictures);
             EXPECT_EQ(answer.boxes, std::vector<std::string>{});
             return panel->AttachmentCount() == 3 ? m_dlg.get() : nullptr;
         },
         [this](wxWindow &) {
             if (CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg))
                 panel->ClearAttachments(true);
         }},
        {"mini_bar",
         [this]() -> wxWindow * {
             m_dlg->ShowMiniMode();
             // Pinned, so that it stays in sight while it is looked at
             // (unpinned, it slides up out of the screen).
             if (CMiniModeDlg *bar = m_dlg->MiniModeBar()) {
                 bar->SetPin(true);
                 bar->RestorePos();
             }
             return m_dlg->MiniModeBar();
         },
         [this](wxWindow &) { m_dlg->OnMenu_NormalMode(); }},
    });
}

TEST_F(WindowTextFitTest, TheSettingsWindowsShowTheirTextsWhole)
{
    const auto myInfo = [this]() -> wxWindow * {
        m_dlg->Popup_SetMyInfo(kMyInfoPageGeneral);
        return nullptr;
    };
    const auto myInfoTab = [](MyInfoSection section) {
        return [section](wxWindow &window) {
            if (auto *dlg = dynamic_cast<CTellaneMyInfoDlg *>(&window))
                dlg->SelectSection(section);
        };
    };
    LookAtEach({
        {"options_cid",
         [this]() -> wxWindow * {
             m_dlg->Popup_ProgramUserOpt(1);
             return m_dlg->ProgramUserOptWindow();
         },
         nullptr},
        {"options_data_save",
         [this]() -> wxWindow * {
             m_dlg->Popup_ProgramUserOpt(2);
             return m_dlg->ProgramUserOptWindow();
         },
         nullptr},
        {"options_user_custom",
         [this]() -> wxWindow * {
             m_dlg->Popup_ProgramUserOpt(3);
             return m_dlg->ProgramUserOptWindow();
         },
         Hide},
        // The own-information window as the settings button opens it, and
        // its other tabs clicked once it shows.
        {"my_info_general", myInfo, nullptr, true},
        {"my_info_thank_templates", myInfo, nullptr, true, myInfoTab(MyInfoSection::ThankTemplates)},
        {"my_info_password", myInfo, nullptr, true, myInfoTab(MyInfoSection::Password)},
    });
}

TEST_F(WindowTextFitTest, TheWindowsOfThePagesAndTheBoxesShowTheirTextsWhole)
{
    // The pages whose buttons open windows here, shown before as the user
    // would have; the windows open from the page as it stands (a tab shown
    // just then would take the focus back to the main window a moment
    // later, raising it over the new window).
    ShowTabs({MAINTAB_CALLLOG, MAINTAB_TODOMEMO});
    LookAtEach({
        {"period_delete",
         [] { return NewTopLevel([] { FindCallLogPage()->View().OnBnClicked_btnDateDelete(); }); },
         Destroy},
        {"record_sync",
         [] { return NewTopLevel([] { FindCallLogPage()->View().OnBnClicked_btnRecordSync(); }); },
         Destroy},
        {"record_search", [this] { return NewTopLevel([this] { m_dlg->Popup_RecordSearch(); }); }, Hide},
        {"call_class_setting", [this] { return NewTopLevel([this] { m_dlg->Popup_CallClassSetting(); }); }, Hide},
        {"todo_editor",
         [] { return NewTopLevel([] { FindTodoMemoPage()->View().OnBnClicked_btnNew(); }); },
         Hide},
        {"addressbook_entry",
         [this] {
             CAddressbookTree &tree = m_dlg->AddressbookPage()->Tree();
             return NewTopLevel([&] {
                 tree.OpenAddressInputDlg_Add(tree.Model().Root(1), 1, 0, "", "", "", "");
             });
         },
         Hide},
        {"addressbook_group",
         [this]() -> wxWindow * {
             auto *groups = new addressbook_ui::CAddressGroupInputDlg(m_dlg.get(), m_dlg->AddressbookPage()->Host());
             groups->m_bShowPersonal = 1;
             groups->m_bShowShared = 1;
             groups->FillTree();
             groups->Show();
             return groups;
         },
         Destroy},
        {"reservation",
         [this]() -> wxWindow * {
             auto *dlg = new CSmsReserveTimeDlg(m_dlg.get(), "회의는 3시입니다", 1);
             dlg->Show();
             return dlg;
         },
         Destroy},
        {"ctc_announcement",
         [this]() -> wxWindow * {
             // As the main window shows it after a call from the dial pad.
             auto *dlg = new CCtcAnnounceDlg(m_dlg.get());
             CtcAnnouncement info;
             info.nCidType = 1;
             info.strCalleeLine = "홍길동 (010-7777-8888)";
             info.strOrgLine = "가나상사 / 영업팀 / 과장";
             info.strMent = "\"02-1234-5678\" 벨이 울리면 전화를 받아 주십시오.";
             dlg->SetInfo(info);
             dlg->SetSize(340, 200);
             dlg->Show();
             dlg->ShowCtcInfo();
             return dlg;
         },
         Destroy},
        {"write_fault_notice",
         [this]() -> wxWindow * {
             auto *notice = new CWriteFaultNoticeDlg(m_dlg.get());
             notice->Tell(WriteFaultMessage(DbWriteFault::NoSpace, m_dlg->GetDB().FilePath()));
             return notice;
         },
         Destroy},
        {"message_box",
         [this]() -> wxWindow * {
             ShowMessageBox(m_dlg.get(), "레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.",
                            "HV 누리벨 Plus", wxOK | wxICON_INFORMATION);
             return nullptr;
         },
         nullptr, true},
        {"page_numbers",
         [&]() -> wxWindow * {
             // The paged list of the histories on its last page of three
             // hundred, in a frame of the call history's width.
             auto *frame = new wxFrame(m_dlg.get(), wxID_ANY, "pages", wxPoint(0, 0), wxSize(420, 200));
             auto *list = new CQListDlg(frame, 10);
             list->SetSize(frame->GetClientSize());
             list->Init(&m_pages, 299);
             frame->Show();
             return frame;
         },
         Destroy},
    });
}

TEST_F(WindowTextFitTest, TheConversationTheDownloadAndTheWebPopupShowTheirTextsWhole)
{
    LookAtEach({
        {"conversation",
         [&]() -> wxWindow * {
             const std::string id = Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", "내일 오전 방문 가능할까요?"}});
             CSmsLogTbData stored;
             if (id.empty() || !PumpUntil([&] {
                     return m_dlg->GetDB().SmsLog_Get(std::stoll(id), stored) == 0 &&
                            stored.m_llSmsLogNo == std::stoll(id);
                 }))
                 return nullptr;
             m_dlg->OpenSmsChatOfMessage(std::stoll(id));
             CSmsChatDlg *chat = m_dlg->SmsChatWindow();
             if (chat == nullptr)
                 return nullptr;
             // Looked at once the page shows the message.
             PumpUntil([&] {
                 std::string rows;
                 return chat->IsShown() && chat->m_pHtmlView &&
                        chat->m_pHtmlView->Web().RunPageScript(
                            "String(document.querySelectorAll('.sms_item').length)", &rows) &&
                        rows == "1";
             }, 60s);
             {
                 // A box over the window, closed as the user would: the
                 // window is looked at after it.
                 MessageBoxAnswerer empty(MessageBoxAnswerer::Answer::Click);
                 chat->OnBnClicked_btnSmsSend();
                 EXPECT_EQ(empty.boxes.size(), 1u);
             }
             // The search box, which has the focus again, shows its text
             // as it was, not selected.
             if (auto *search = dynamic_cast<wxTextCtrl *>(chat->FindWindow(1009))) {
                 PumpUntil([&] { return search->HasFocus(); }, 5s);
                 long from = 0, to = 0;
                 search->GetSelection(&from, &to);
                 EXPECT_EQ(from, to) << search->GetValue().utf8_string();
             }
             MessageBoxAnswerer answer;
             chat->AttachDroppedFiles(m_pictures);
             EXPECT_EQ(answer.boxes, std::vector<std::string>{});
             return chat;
         },
         [](wxWindow &chat) { static_cast<CSmsChatDlg &>(chat).OnBnClicked_btnClose(); }},
        {"download",
         [&]() -> wxWindow * {
             // Straight to the window the folder picker leads to.
             CServiceRecordingSource svc(m_dlg->GetService(), m_dlg->GetDB(), m_dlg->GetLog(),
                                         [this] { return m_dlg->LoginDlg_GetUserID(); });
             CRecordDownloadDlg download(m_dlg.get(), svc);
             download.AddDownloadItem("20240501_102030_01077778888", "010-7777-8888", "2024-05-01(수) 10:20:30",
                                      m_call, 0);
             download.AddDownloadItem("", "010-1234-5678", "2024-05-01(수) 11:05:09", "1", -1);
             download.m_strTargetFolder = (m_folder.Path() / "saved").string() + "/";
             std::filesystem::create_directories(m_folder.Path() / "saved");
             download.SetAsk([](const std::string &, long) { return wxID_YES; });
             download.DoModal();
             return nullptr;
         },
         nullptr, true},
        {"caller_popup_html",
         // The page is looked at by its own test; here the window around it.
         [&]() -> wxWindow * {
             UsePopupClass(2);
             const std::string html = Sim(
                 "call", {{"from", kPeer}, {"to", kLine}, {"outcome", "answered"}, {"record", true}, {"end", false}});
             CCidThankyouDlg *popup = nullptr;
             PumpUntil([&] {
                 popup = HtmlPopupOf(html);
                 return popup && popup->IsShownOnScreen() && popup->IsPageFilled();
             }, 90s);
             return popup;
         },
         nullptr},
    });
}

} // namespace
