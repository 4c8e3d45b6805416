// The operator control's own information window, reached from the main
// window against the simulator: the main area's 설정 button, a list row's
// "땡큐 문자 설정", a line-state change without a forwarding number and a
// notice page's buttons open it on their pages; what the user changes there
// is stored by the service and taken up by the program once the window has
// returned. The notice's other actions (the options window, the dial pad)
// are here too. Screenshots of each section are left in the build folder.
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CDeviceAreaDlg.h"
#include "CMainAreaDlg.h"
#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "CProgramUserOptDlg.h"
#include "CQListDlg.h"
#include "CTellaneMyInfoDlg.h"
#include "CTellaneService.h"
#include "CWebPopupDlg.h"
#include "CWebWindow.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "ModalWindows.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>

namespace {

using namespace main_window_test;

constexpr const char *kOffice = "0212345678";
constexpr const char *kMobile = "01012345678";
constexpr const char *kMobileHv = "07045671002";
constexpr const char *kNewPassword = "Nuri#2580x";

// A web engine on a busy machine may take long to start or load.
constexpr std::chrono::seconds kWebWait{90};
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

// A wait that ends while a modal window runs inside it would end a loop that
// is not the running one: waits that a modal window may interrupt also wait
// for that window to be gone.
bool NoModalWindow()
{
    return InnermostModalWindow() == nullptr;
}

CTellaneMyInfoDlg *OpenMyInfoWindow()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *dlg = dynamic_cast<CTellaneMyInfoDlg *>(w); dlg && dlg->IsModal() && dlg->IsShownOnScreen())
            return dlg;
    return nullptr;
}

// Acts on the control's window from inside its modal loop, once it shows.
class MyInfoDriver {
public:
    explicit MyInfoDriver(std::function<void(CTellaneMyInfoDlg &)> act) : m_act(std::move(act))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
            CTellaneMyInfoDlg *dlg = OpenMyInfoWindow();
            if (!dlg)
                return;
            m_timer.Stop();
            m_act(*dlg);
            // A window the act left open would hold the test until the watchdog.
            if (dlg->IsModal()) {
                ADD_FAILURE() << "the window stayed open: " << dlg->StatusText();
                dlg->EndModal(wxID_CANCEL);
            }
            m_bDone = true;
        });
        m_timer.Start(50);
    }
    ~MyInfoDriver() { m_timer.Stop(); }
    bool Done() const { return m_bDone; }

private:
    std::function<void(CTellaneMyInfoDlg &)> m_act;
    wxTimer m_timer;
    bool m_bDone = false;
};

void Type(wxTextCtrl *box, const std::string &text)
{
    box->SetValue(wxString::FromUTF8(text));
}

std::string TextOf(const wxTextCtrl *box)
{
    return box->GetValue().utf8_string();
}

void ShotSection(CTellaneMyInfoDlg &dlg, MyInfoSection section, const std::string &name)
{
    dlg.SelectSection(section);
    Shot(dlg, name);
}

class MyInfoGuiTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    }
    void ClickSettings()
    {
        wxWindow *button = m_dlg->MainArea()->FindWindow(IDC_MAINAREA_BTN_SETTINGS);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    std::string Setting(const char *name)
    {
        std::string value;
        m_dlg->GetDB().SysConfig_Get(hvsim::kDemoUser, "PHONE", name, value);
        return value;
    }
    const CUserPhone_Info_Data &Line(const char *number)
    {
        const CUserPhone_Info_Data *line = m_dlg->GetService().GetUserPhoneInfo(number);
        EXPECT_NE(line, nullptr) << number;
        static const CUserPhone_Info_Data none;
        return line ? *line : none;
    }
};

TEST_F(MyInfoGuiTest, TheSettingsButtonOpensItAndTheNewMainNumberIsPreselected)
{
    // The earlier program's start-up entry stays while the service says it
    // never ran here (app/app_run "0").
    const fs::path legacy = m_folder.Path() / "config" / "autostart" / "HV 다래창.desktop";
    fs::create_directories(legacy.parent_path());
    std::ofstream(legacy) << "[Desktop Entry]\n";
    MyInfoDriver driver([&](CTellaneMyInfoDlg &dlg) {
        EXPECT_EQ(dlg.Section(), MyInfoSection::General);
        ASSERT_EQ(dlg.MainNumberChoice()->GetCount(), 2u);
        EXPECT_EQ(dlg.MainNumberChoice()->GetSelection(), 0) << "the office line is the main number";
        EXPECT_EQ(TextOf(dlg.ForwardBox(1)), "02-1234-5678");
        dlg.MainNumberChoice()->SetSelection(1);
        // Choosing a tab keeps the window's size.
        ASSERT_TRUE(PumpUntil([&] { return dlg.PagesMeasured(); }));
        const wxSize size = dlg.GetSize();
        Shot(dlg, "my_info_general");
        ShotSection(dlg, MyInfoSection::ThankTemplates, "my_info_thank_templates");
        EXPECT_EQ(dlg.GetSize(), size);
        ShotSection(dlg, MyInfoSection::Password, "my_info_password");
        EXPECT_EQ(dlg.GetSize(), size);
        ShotSection(dlg, MyInfoSection::General, "my_info_general_again");
        EXPECT_EQ(dlg.GetSize(), size);
        dlg.OnSave();
    });
    ClickSettings();
    ASSERT_TRUE(driver.Done());

    // The service keeps the operator number; the program the line's own.
    EXPECT_EQ(m_dlg->GetService().Tellane_GetEnv("CONF", "MAIN_NUM"), kMobileHv);
    EXPECT_EQ(Setting("CTC_MAIN_CALLERPHONE"), kMobile);
    EXPECT_EQ(Setting("CTC_LAST_CALLERPHONE"), kMobile);
    EXPECT_EQ(Line(kMobile).nIsMainCallerPhone, 1);
    EXPECT_EQ(DialPadOf(*m_dlg)->GetCallerPhone(), kMobile);

    EXPECT_TRUE(fs::exists(legacy));
    m_dlg->DeleteLegacyShortcut();
    EXPECT_FALSE(fs::exists(legacy));
}

TEST_F(MyInfoGuiTest, ANewPasswordLogsTheUserOutAndIsTheOneThatLogsInNext)
{
    MyInfoDriver driver([&](CTellaneMyInfoDlg &dlg) {
        Type(dlg.PasswordBox(MyInfoField::OldPassword), "wrong-Pass1!");
        Type(dlg.PasswordBox(MyInfoField::NewPassword), kNewPassword);
        Type(dlg.PasswordBox(MyInfoField::ConfirmPassword), kNewPassword);
        dlg.OnSave();
        // The service refused: the window stays, with what was typed.
        ASSERT_TRUE(dlg.IsModal());
        EXPECT_EQ(dlg.Section(), MyInfoSection::Password);
        EXPECT_EQ(dlg.StatusText(), "현재 비밀번호가 맞지 않습니다.");
        EXPECT_EQ(TextOf(dlg.PasswordBox(MyInfoField::NewPassword)), kNewPassword);
        Shot(dlg, "my_info_password_refused");
        Type(dlg.PasswordBox(MyInfoField::OldPassword), hvsim::kDemoPassword);
        dlg.OnSave();
    });
    MessageBoxAnswerer boxes;
    m_dlg->Popup_SetMyInfo(kMyInfoPageGeneral);
    ASSERT_TRUE(driver.Done());

    ASSERT_TRUE(PumpUntil([&] { return !boxes.boxes.empty() && NoModalWindow(); }, 10s));
    EXPECT_EQ(boxes.boxes, (std::vector<std::string>{"변경된 비밀번호로 다시 로그인 해 주십시오."}));
    EXPECT_FALSE(m_dlg->IsLogined());
    ASSERT_TRUE(PumpUntil([&] { return Login().IsShown(); }, 10s));

    LogIn(hvsim::kDemoUser, kNewPassword);
    EXPECT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
}

TEST_F(MyInfoGuiTest, TheListRowsMenuOpensTheTemplatesAndTheProgramTakesThemUp)
{
    m_dlg->UserOptions().m_nCidPopupEnable = 1; // popups off
    const hvsim_test::Answer call =
        m_admin.Admin("call", hvsim_test::UserBody(hvsim::kDemoUser, {{"from", "01077778888"}, {"to", "07045671001"}}));
    ASSERT_EQ(call.status, 200) << call.body;
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLLOG);
    CCallLogViewDlg &view = FindCallLogPage()->View();
    ASSERT_TRUE(PumpUntil(
        [&] {
            view.ReloadData(false);
            return view.List().Model().ItemCount() > 0;
        },
        20s));

    MyInfoDriver driver([&](CTellaneMyInfoDlg &dlg) {
        EXPECT_EQ(dlg.Section(), MyInfoSection::ThankTemplates);
        EXPECT_EQ(TextOf(dlg.SubjectBox(0)), "방문 감사");
        // Over the limit: refused here, before the service is asked.
        Type(dlg.SubjectBox(2), "부재 안내");
        Type(dlg.BodyBox(2), std::string(2001, 'a'));
        dlg.OnSave();
        ASSERT_TRUE(dlg.IsModal());
        EXPECT_EQ(dlg.StatusText(), "땡큐 문자3의 내용은 2000바이트(한글 1000자)까지 쓸 수 있습니다.");
        Shot(dlg, "my_info_thank_templates_too_long");
        Type(dlg.SubjectBox(0), "");
        Type(dlg.BodyBox(0), "");
        Type(dlg.BodyBox(2), "지금은 받을 수 없습니다. 곧 연락드리겠습니다.");
        dlg.OnSave();
    });
    view.RunRowCommand(0, 32874);
    ASSERT_TRUE(driver.Done());

    const CSmsThankTemplateDataList &templates = m_dlg->GetService().GetSmsThankTemplateList();
    ASSERT_EQ(templates.GetCount(), 2);
    EXPECT_EQ(templates.GetAt(0)->m_strSubject, "통화 감사");
    EXPECT_EQ(templates.GetAt(1)->m_strSubject, "부재 안내");
    EXPECT_EQ(templates.GetAt(1)->m_strBody, "지금은 받을 수 없습니다. 곧 연락드리겠습니다.");
}

TEST_F(MyInfoGuiTest, ALineStateThatNeedsAForwardingNumberOpensItAndAFailedSaveLosesNothing)
{
    MessageBoxAnswerer boxes;
    ASSERT_EQ(m_admin.Admin("fail-next-settings", hvsim_test::UserBody(hvsim::kDemoUser, {})).status, 200);
    MyInfoDriver driver([&](CTellaneMyInfoDlg &dlg) {
        EXPECT_EQ(dlg.Section(), MyInfoSection::General);
        Type(dlg.ForwardBox(0), "010-9876-5432");
        dlg.OnSave();
        ASSERT_TRUE(dlg.IsModal());
        EXPECT_EQ(dlg.StatusText(), "02-1234-5678 회선의 착신전환 번호를 저장하지 못했습니다. (에러번호 = 1600)");
        EXPECT_EQ(TextOf(dlg.ForwardBox(0)), "010-9876-5432");
        Shot(dlg, "my_info_save_failed");
        dlg.OnSave();
    });
    // Line 0 (the office line) to forwarding: it has no number to forward to.
    EXPECT_FALSE(m_dlg->MainArea()->SetLineState_UserPhone(32817));
    ASSERT_TRUE(driver.Done());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].find("02-1234-5678 전화번호의 착신전환 전화번호가 지정되지 않았습니다."),
              std::string::npos);

    // The window's number is the line's now, and the state change goes through.
    EXPECT_EQ(Line(kOffice).strForwardPhone, "01098765432");
    EXPECT_TRUE(m_dlg->MainArea()->SetLineState_UserPhone(32817));
    EXPECT_EQ(Line(kOffice).nUserPhoneState, 1);
}

// The notice's page buttons, clicked in the page: its own-information
// window on the page it names, the options window on the right tabs, and
// its number into the dial pad.
class MyInfoNoticeGuiTest : public MainWindowLoginTest {
protected:
    std::string Eval(CWebWindow &web, const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(web.RunPageScript(script, &out)) << script;
        return out;
    }
    void Click(CWebPopupDlg &notice, const char *id)
    {
        Eval(notice.Web(), std::string("document.getElementById('") + id + "').click(); 'ok'");
    }
};

TEST_F(MyInfoNoticeGuiTest, TheNoticesButtonsOpenTheirWindowsAndDial)
{
    ASSERT_TRUE(kCompositingOff);
    Json::Value notice(Json::objectValue);
    notice["id"] = "M1";
    notice["resetSeq"] = 1;
    notice["url"] = "http://127.0.0.1:" + std::to_string(m_server.Port()) + "/notice/M1.htm?myInfoOpt=36915";
    notice["width"] = 420;
    notice["height"] = 320;
    Json::Value body(Json::objectValue);
    body["notices"].append(notice);
    ASSERT_EQ(m_admin.Admin("set-login-notices", body).status, 200);

    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CWebPopupDlg *page = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (wxWindow *w : wxTopLevelWindows)
                if (auto *d = dynamic_cast<CWebPopupDlg *>(w); d && d->IsShown() && d->IsLoaded())
                    page = d;
            return page != nullptr;
        },
        kWebWait));

    // "내 정보": the page asks for the thank-you templates.
    MyInfoDriver driver([&](CTellaneMyInfoDlg &dlg) {
        EXPECT_EQ(dlg.Section(), MyInfoSection::ThankTemplates);
        dlg.EndModal(wxID_CANCEL);
    });
    Click(*page, "Button_SetMyInfo");
    ASSERT_TRUE(PumpUntil([&] { return driver.Done() && NoModalWindow(); }, kWebWait));
    EXPECT_TRUE(page->IsShown()) << "the notice stays";

    // "전화하기" while the message panel shows: the number goes into the dial
    // pad and the pad comes into view.
    m_dlg->DeviceArea()->OnBnClicked_btnSms();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->DeviceAreaShown().ShowsSms(); }, 10s));
    Click(*page, "Button_Call");
    CPhoneDeviceDlg *pad = DialPadOf(*m_dlg);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->DeviceAreaShown().ShowsDialPad() && pad->IsShownOnScreen(); }, kWebWait));
    EXPECT_EQ(pad->GetDialText(), "1588-1234");
    Shot(*m_dlg, "notice_number_in_dial_pad");

    // Action 2: the options on the incoming-call window tab; action 1 (the
    // page's backup button, which also closes the notice): the data-save tab.
    Click(*page, "Button_Cid_Opt");
    ASSERT_TRUE(
        PumpUntil([&] { return m_dlg->ProgramUserOptWindow() && m_dlg->ProgramUserOptWindow()->IsShown(); }, kWebWait));
    EXPECT_EQ(m_dlg->ProgramUserOptWindow()->CurrentTab(), 1);
    Click(*page, "Button_UserDataBackup_Opt");
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->ProgramUserOptWindow()->CurrentTab() == 2; }, kWebWait));
    EXPECT_TRUE(PumpUntil([&] { return !page->IsShown(); }, 10s));
    Shot(*m_dlg->ProgramUserOptWindow(), "notice_options_data_save_tab");
}

} // namespace
