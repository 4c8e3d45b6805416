// The login window and the password-change window under a display, against
// a fake main window and the facade over the scripted control: typing and
// pressing, the facade's answers and messages, the password-change road,
// automatic login, and the login log's hand-off to the main thread.
#include "CHoverButton.h"
#include "CLoginDlg.h"
#include "CLoginPwdChangeDlg.h"
#include "CQDBManager.h"
#include "CTellaneEventDispatcher.h"
#include "CTellaneFake.h"
#include "CTellaneService.h"
#include "DemoSeed.h"
#include "IServiceUi.h"
#include "LoginLogReply.h"
#include "MarkOnScreen.h"
#include "Q_Edit.h"
#include "Registry.h"
#include "ServiceSettings.h"
#include "ServiceUiIds.h"
#include "SimTestServer.h"
#include "daily_log.h"
#include "delivered_files.h"
#include "gtk_symbols.h"
#include "login_gui_support.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/checkbox.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The service key as the facade passes it to the control; LoginArgs and the line-subscription
// check compare against it.
const std::string kKey(kDefaultServiceKey);

// ------------------------------------------------------------- the fakes

// The facade's window side: message boxes and posted messages recorded.
class FakeServiceUi : public IServiceUi {
public:
    struct Box {
        std::string text;
        MsgBoxKind kind;
    };
    // Answers at once, so no test waits on a real box. An Information box gets Ok and leaves the
    // queue alone; other kinds take the next entry of answers, or No when it is empty, so a test
    // that needs a Yes must queue it first.
    MsgBoxAnswer MessageBox(const std::string &text, const std::string &caption, MsgBoxKind kind) override
    {
        EXPECT_EQ(caption, "HV 누리벨 Plus");
        boxes.push_back({text, kind});
        if (kind == MsgBoxKind::Information)
            return MsgBoxAnswer::Ok;
        if (answers.empty())
            return MsgBoxAnswer::No;
        const MsgBoxAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowUserMsg(const std::string &, int, int, int) override {}
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
    void PostMessage(int message, intptr_t wParam, intptr_t) override { posted.emplace_back(message, wParam); }
    void Progress_Begin(int, const std::string &, int) override { ++progressBegun; }
    void Progress_End() override {}
    void LoadData() override {}
    void Logout_ResetUserSession() override {}
    void TrayIcon_Update() override {}
    void SetConnectStatusButton(int, const std::string &) override {}
    void SetUserPhoneStatusText(const std::string &) override {}
    void UserPhoneList_Changed() override {}
    void SessionDataReadAgain(unsigned) override {}
    void Addressbook_CloseEntryWindows() override {}
    // With no window, before MakeDialog or after DestroyDialog, the identifier is empty.
    std::string LoginDlg_GetUserID() override { return dlg ? dlg->GetUserID() : std::string(); }
    void LoginDlg_ClearPassword() override
    {
        if (dlg)
            dlg->ForgetPassword();
    }
    void LoginDlg_ShowNotice(const std::string &text) override
    {
        if (dlg)
            dlg->ShowNotice(text);
    }

    // Not owned. MakeDialog sets it once the window's constructor has returned, and DestroyDialog
    // clears it before the delete, so the facade is not led to a window that is half built or
    // gone.
    CLoginDlg *dlg = nullptr;
    std::deque<MsgBoxAnswer> answers;
    std::vector<Box> boxes;
    std::vector<std::pair<int, intptr_t>> posted;
    int progressBegun = 0;
};

// The main window as the login windows see it.
class FakeLoginHost : public ILoginHost {
public:
    FakeLoginHost(CTellaneService &service, CQDBManager &db, CDailyLog &log, CRegistry &registry, CTellaneFake &tellane)
        : m_service(service), m_db(db), m_log(log), m_registry(registry), m_tellane(tellane)
    {
    }
    CTellaneService &GetService() override { return m_service; }
    CQDBManager &GetDB() override { return m_db; }
    CDailyLog &GetLog() override { return m_log; }
    CRegistry &GetRegistry() override { return m_registry; }
    int32_t Tellane_GetLastResult() override { return m_tellane.GetLastResult(); }
    std::string GetVersionServerAddress() override { return versionServer; }
    int GetIsNotiTest() override { return 0; }
    int GetLoginNotiReq() override { return 1; }
    std::string GetProgramVersion() override { return "1.0.0.1"; }
    std::string GetLoginHelpUrl() override { return ""; }
    void MessageBox(const std::string &text, MsgBoxKind kind) override { messages.emplace_back(text, kind); }
    void PostMessage(int message, intptr_t wParam, intptr_t) override { posted.emplace_back(message, wParam); }
    void LoadData() override { ++loadData; }
    // Stores the calling thread's id at the same index as the reply, so a test can tell whether
    // the hand-off ran on the main thread or on the worker.
    void LoginLog_Response(const LoginLogReply &reply) override
    {
        replies.push_back(reply);
        replyThreads.push_back(std::this_thread::get_id());
    }

    // Port 1 of this machine, where normally nothing listens, so a login log started without a
    // test server fails to connect and reaches no real host. Tests of the login log put their own
    // port here before they call StartNotiLoginLog.
    std::string versionServer = "127.0.0.1:1";
    std::vector<std::pair<std::string, MsgBoxKind>> messages;
    std::vector<std::pair<int, intptr_t>> posted;
    int loadData = 0;
    std::vector<LoginLogReply> replies;
    std::vector<std::thread::id> replyThreads;

private:
    // References to the fixture's members and to the service it owns. The fixture declares m_host
    // last but for the plain window pointer, so the host is destroyed before what it refers to.
    CTellaneService &m_service;
    CQDBManager &m_db;
    CDailyLog &m_log;
    CRegistry &m_registry;
    CTellaneFake &m_tellane;
};

// ------------------------------------------------------------ the fixture

class LoginWindowTest : public ::testing::Test {
protected:
    // Builds a program folder for one test alone: databases, log, user data and registry file all
    // lie below m_dir, so tests do not see each other's settings.
    LoginWindowTest()
        : m_dir(MakeTempFolder()), m_folder(m_dir.string() + "/"), m_log(m_folder, "HalvickLog"),
          m_registry((m_dir / "config").string())
    {
        fs::create_directories(m_dir / "Log");
        std::string error;
        // The ASSERT macros cannot be used in a constructor. The throw keeps the test's body from
        // running on a fixture without a database.
        if (!CreateDeliveredDatabases(m_folder, false, error) || !m_db.OpenDB(m_folder, "Halvick.dat", error))
            throw std::runtime_error(error);
        m_log.SetEnabled(true);
        CTellaneService::Environment env;
        env.strProgramFolder = m_folder;
        env.strUserDataHome = (m_dir / "data").string();
        env.strRegistryConfigHome = (m_dir / "config").string();
        m_service = std::make_unique<CTellaneService>(m_fake, m_ui, m_db, m_log, env);
        m_host = std::make_unique<FakeLoginHost>(*m_service, m_db, m_log, m_registry, m_fake);
    }
    // The window goes first, as it uses the host and the service. The database is closed before
    // its folder is removed, and the error code keeps remove_all from throwing out of a
    // destructor.
    ~LoginWindowTest() override
    {
        DestroyDialog();
        m_db.CloseDB();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // mkdtemp overwrites the six X in place and creates the folder under the resulting unused
    // name, so test runs side by side get different folders. It needs a writable buffer, hence
    // pattern.data().
    static fs::path MakeTempFolder()
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "login_gui.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    // The default SavedLogin has no identifier and automatic login off, so the window shows itself
    // and waits for input. m_dlg holds one window at a time: call DestroyDialog before making
    // another.
    CLoginDlg &MakeDialog(const SavedLogin &saved = {})
    {
        m_dlg = new CLoginDlg(nullptr, *m_host, saved);
        m_ui.dlg = m_dlg;
        return *m_dlg;
    }
    // Deletes at once instead of leaving it to wx's delayed destruction, so the window's
    // destructor has run when this returns; the tests that end a login log early depend on that. A
    // second call, as the fixture's destructor makes after a test's own, deletes a null pointer,
    // which does nothing.
    void DestroyDialog()
    {
        m_ui.dlg = nullptr;
        delete m_dlg;
        m_dlg = nullptr;
    }
    // A missing control and one of another class both give null from the cast and end in the
    // throw, which GoogleTest reports as a failure of the running test.
    template <class T> T &Control(int id)
    {
        T *control = dynamic_cast<T *>(m_dlg->FindWindow(id));
        if (!control)
            throw std::runtime_error("no control " + std::to_string(id));
        return *control;
    }
    Q_Edit &UserBox() { return Control<Q_Edit>(CLoginDlg::IDC_EDIT_USERID); }
    Q_Edit &PasswordBox() { return Control<Q_Edit>(CLoginDlg::IDC_EDIT_PASSWORD); }
    CHoverButton &LoginButton() { return Control<CHoverButton>(CLoginDlg::IDC_BTN_LOGIN); }

    // A real click with the pointer, as a user makes it.
    void ClickWithMouse(wxWindow &window)
    {
        wxUIActionSimulator sim;
        const wxRect r = window.GetScreenRect();
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        // Lets the toolkit handle the pointer's arrival before the button goes down.
        PumpFor(50ms);
        sim.MouseClick();
    }
    // Focuses the box with a click, then types the text key by key.
    void TypeInto(Q_Edit &box, const std::string &text)
    {
        ClickWithMouse(box);
        // The simulated keys go to whichever window has the focus, so typing must wait until the
        // click has moved it. Neither wait here asserts; a test that depends on the text checks it
        // afterwards.
        PumpUntil([&] { return box.HasFocus(); }, 2s);
        wxUIActionSimulator sim;
        sim.Text(text.c_str());
        PumpUntil([&] { return box.GetText() == text; }, 3s);
    }
    std::vector<CTellaneFake::RecordedCall> LoginCalls() const { return m_fake.CallsOf(tellane_method::Login); }
    // The whole argument list of one expected Login call, in order: the number 1, the service key,
    // the identifier, the password. Comparing whole lists also catches an extra or a missing
    // argument.
    static std::vector<TellaneArg> LoginArgs(const std::string &user, const std::string &password)
    {
        return {int32_t{1}, kKey, user, password};
    }

    // The order of declaration matters: m_folder and m_registry are built from m_dir, m_log from
    // m_folder, and m_fake takes the address of m_events. m_service and m_host refer to members
    // above them and are therefore destroyed first.
    fs::path m_dir;
    std::string m_folder;
    CQDBManager m_db;
    CDailyLog m_log;
    CRegistry m_registry;
    CTellaneEventDispatcher m_events;
    CTellaneFake m_fake{&m_events};
    FakeServiceUi m_ui;
    std::unique_ptr<CTellaneService> m_service;
    std::unique_ptr<FakeLoginHost> m_host;
    CLoginDlg *m_dlg = nullptr;
};

// Drives a modal password-change window from a timer: once the window shows,
// one step per tick (after a few ticks for it to paint). Ends the window as
// cancelled and fails when the steps do not end it within the bound.
class PwChangeDriver : public wxTimer {
public:
    using Step = std::function<void(CLoginPwdChangeDlg &)>;
    // Ticks every 60 ms. It must exist before the press that opens the window, because that press
    // returns only when the modal run ends, and until then the test's own code runs only from
    // events such as this timer's.
    explicit PwChangeDriver(std::vector<Step> steps) : m_steps(std::move(steps)) { Start(60); }
    ~PwChangeDriver() override { Stop(); }
    bool Finished() const { return m_next >= m_steps.size(); }

    void Notify() override
    {
        CLoginPwdChangeDlg *dlg = FindShown();
        if (!dlg)
            return;
        // Only ticks with the window showing are counted. Ticks 1 to 3 pass without action, about
        // 180 ms for painting, and tick 4 runs the first step.
        if (++m_ticks < 4 || Finished())
            return;
        if (m_ticks > 400) {
            ADD_FAILURE() << "the password-change window did not end";
            dlg->EndModal(wxID_CANCEL);
            return;
        }
        // The index moves on before the step's body runs, so Finished() already holds inside the
        // last step, and a tick arriving during a step would take the one after it, not the same
        // one again.
        m_steps[m_next++](*dlg);
    }

private:
    // The login window makes the password-change window itself, so the tests have no pointer to it
    // and search the toolkit's list of top-level windows. Null until it is shown.
    static CLoginPwdChangeDlg *FindShown()
    {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *dlg = dynamic_cast<CLoginPwdChangeDlg *>(w); dlg && dlg->IsShown())
                return dlg;
        return nullptr;
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_ticks = 0;
};

// Hands the click straight to the control's handlers, without pointer or focus, so they have run
// when this returns, including the whole run of a modal window they open. The id must be that of
// an existing child.
void Press(wxWindow &dlg, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dlg.FindWindow(id));
    dlg.FindWindow(id)->ProcessWindowEvent(click);
}

// The id must name one of the window's Q_Edit boxes.
Q_Edit &Box(CLoginPwdChangeDlg &dlg, int id)
{
    return *dynamic_cast<Q_Edit *>(dlg.FindWindow(id));
}

// Sets the texts by code, not by keys, so a step can fill the form and press a button within one
// timer tick.
void Fill(CLoginPwdChangeDlg &dlg, const std::string &oldPw, const std::string &newPw, const std::string &confirm)
{
    Box(dlg, CLoginPwdChangeDlg::IDC_EDIT_OLD_PASSWORD).SetText(oldPw);
    Box(dlg, CLoginPwdChangeDlg::IDC_EDIT_NEW_PASSWORD).SetText(newPw);
    Box(dlg, CLoginPwdChangeDlg::IDC_EDIT_CONFIRM_PASSWORD).SetText(confirm);
}

// ---------------------------------------------------------------- tests

TEST_F(LoginWindowTest, TypedLoginCallsTheFacadeAndShowsTheRefusals)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    EXPECT_EQ(std::string(dlg.GetTitle().utf8_str()), "HV 누리벨 Plus - 메인 프로그램.");
    // A window that counts as shown may not have been painted yet; the pause gives the first paint
    // time before the screen is captured.
    PumpFor(300ms);
    EXPECT_TRUE(SaveScreenshot(dlg, "login_window"));

    TypeInto(UserBox(), "demo01");
    TypeInto(PasswordBox(), "demo1234");
    ASSERT_EQ(UserBox().GetText(), "demo01");
    ASSERT_EQ(PasswordBox().GetText(), "demo1234");
    PumpFor(200ms);
    EXPECT_TRUE(SaveScreenshot(dlg, "login_window_typed"));

    // Both refusals share this beginning; each case appends its number and its reason, so 401 must
    // read "에러번호 = 401" followed by the text for an unknown identifier.
    const std::string head = "로그인 요청 실패했습니다.\n\n에러번호 = ";
    struct Case {
        int result;
        std::string message;
    };
    const Case cases[] = {
        {401, head + "401\n\n미등록 아이디로 로그인함."},
        {402, head + "402\n\n비밀번호 오류 횟수 초과(5회 제한)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        // Each round starts from empty records, because the checks below count exactly one call,
        // one box and one posted message. The answer is scripted before the click, as the click's
        // handler makes the call.
        m_fake.ClearCalls();
        m_ui.boxes.clear();
        m_ui.posted.clear();
        m_fake.Script(tellane_method::Login, TellaneValue::Number(c.result), c.result);
        ClickWithMouse(LoginButton());
        // The click travels through the display server and is handled only when the event loop
        // runs, so the box has to be waited for.
        ASSERT_TRUE(PumpUntil([&] { return !m_ui.boxes.empty(); }));

        const auto calls = LoginCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, LoginArgs("demo01", "demo1234"));
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].text, c.message);
        // The facade asks the main window to show the login window again
        // with the typed password; this window hides, its button enabled.
        ASSERT_EQ(m_ui.posted.size(), 1u);
        EXPECT_EQ(m_ui.posted[0], std::make_pair(UM_SHOW_LOGIN_DLG, intptr_t{1}));
        EXPECT_FALSE(dlg.IsShown());
        EXPECT_TRUE(LoginButton().IsEnabled());
        EXPECT_EQ(PasswordBox().GetText(), "demo1234");

        // What the main window does with UM_SHOW_LOGIN_DLG 1.
        dlg.ShowLoginWindow(true);
        ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
        PumpFor(100ms);
    }
}

TEST_F(LoginWindowTest, MissingIdentifierOrPasswordIsRefusedBeforeTheFacade)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    struct Case {
        const char *user;
        const char *password;
        const char *message;
        const char *userBoxAfter;
    };
    const Case cases[] = {
        {"   ", "pw", "아이디를 입력하십시오.", ""},
        {"user@example.com", "pw", "아이디를 입력하십시오.", "user@example.com"},
        {" demo01 ", "", "비밀번호(암호)를 입력하십시오.", "demo01"},
        {"demo01", "비밀번호 입력", "비밀번호(암호)를 입력하십시오.", "demo01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user + std::string("/") + c.password);
        m_host->messages.clear();
        UserBox().SetText(c.user);
        PasswordBox().SetText(c.password);
        Press(dlg, CLoginDlg::IDC_BTN_LOGIN);
        // These refusals come through the host's message box, not the facade's, so they are
        // counted in m_host and not in m_ui.
        ASSERT_EQ(m_host->messages.size(), 1u);
        EXPECT_EQ(m_host->messages[0].first, c.message);
        EXPECT_EQ(m_host->messages[0].second, ILoginHost::MsgBoxKind::Information);
        EXPECT_EQ(UserBox().GetText(), c.userBoxAfter);
        EXPECT_TRUE(dlg.IsShown());
    }
    // Nothing clears the recorded calls between the rounds, so this one check covers all four.
    EXPECT_TRUE(LoginCalls().empty());
}

TEST_F(LoginWindowTest, EnterInThePasswordBoxLogsInAndAnAcceptedLoginEmptiesIt)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    UserBox().SetText("demo01");
    PasswordBox().SetText("demo1234");
    m_fake.Script(tellane_method::Login, TellaneValue::Number(200), 200);
    // The Enter event is built by hand and processed on the spot, so the login has run when
    // ProcessWindowEvent returns and the checks need no pumping.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CLoginDlg::IDC_EDIT_PASSWORD);
    enter.SetEventObject(&PasswordBox());
    PasswordBox().ProcessWindowEvent(enter);

    ASSERT_EQ(LoginCalls().size(), 1u);
    EXPECT_EQ(m_ui.progressBegun, 1);
    EXPECT_EQ(m_db.GetUserID(), "demo01");
    EXPECT_FALSE(dlg.IsShown());
    // The visible box is emptied while the window keeps its own copy of the password, which the
    // last check reads.
    EXPECT_EQ(PasswordBox().GetText(), "");
    EXPECT_EQ(dlg.GetUserPassword(), "demo1234"); // kept for the saved-password settings
}

TEST_F(LoginWindowTest, PushingOutTheOtherLoginPressesTheButtonAgain)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    UserBox().SetText("demo01");
    PasswordBox().SetText("demo1234");
    // The Yes must be queued, since the fake answers a question with No otherwise and the other
    // login would not be pushed out.
    m_ui.answers = {IServiceUi::MsgBoxAnswer::Yes};
    // The two Login answers are used in turn: the first attempt gets 301, the kick-out gets 200,
    // and the repeated attempt gets 200.
    m_fake.Script(tellane_method::Login, TellaneValue::Number(301), 301);
    m_fake.Script(tellane_method::LoginKickOut, TellaneValue::Number(200), 200);
    m_fake.Script(tellane_method::Login, TellaneValue::Number(200), 200);
    Press(dlg, CLoginDlg::IDC_BTN_LOGIN);
    // The repeated attempt is queued, with the button disabled meanwhile.
    EXPECT_FALSE(LoginButton().IsEnabled());
    ASSERT_TRUE(PumpUntil([&] { return LoginCalls().size() == 2; }));
    // The second call is recorded before its handler has finished; the pause lets the handler hide
    // the window and enable the button before these are checked.
    PumpFor(50ms);
    const auto calls = LoginCalls();
    EXPECT_EQ(calls[0].args, LoginArgs("demo01", "demo1234"));
    EXPECT_EQ(calls[1].args, LoginArgs("demo01", "demo1234"));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].kind, IServiceUi::MsgBoxKind::QuestionYesNo);
    EXPECT_TRUE(LoginButton().IsEnabled());
    EXPECT_FALSE(dlg.IsShown());
}

TEST_F(LoginWindowTest, PasswordChangePostponedCompletesTheLogin)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    UserBox().SetText("kim@corp.example");
    PasswordBox().SetText("demo1234");
    // This result makes the login window open the password-change window. No answer is scripted
    // for ChangePasswdLater, so the test relies on what the fake gives by default.
    m_fake.Script(tellane_method::Login, TellaneValue::Number(411), 411);

    // Written out in full and not taken from kPwMsgRule, so a changed wording of the constant
    // fails the test.
    const std::string rule(
        "비밀번호는 반드시 영문/숫자/특수문자 조합이어야하며, 연속된 문자 또는 숫자 및 회선번호 또는 아이디를 사용하지 "
        "않고 최소 8자리 이상이어야 합니다.");
    PwChangeDriver driver({
        [](CLoginPwdChangeDlg &pw) {
            EXPECT_EQ(pw.GetMode(), CLoginPwdChangeDlg::Mode::Notice);
            EXPECT_EQ(pw.GetClientSize(), wxSize(300, 240));
            EXPECT_TRUE(SaveScreenshot(pw, "password_change_notice"));
            Press(pw, CLoginPwdChangeDlg::IDC_BTN_CHANGE_NOW);
        },
        [](CLoginPwdChangeDlg &pw) {
            EXPECT_EQ(pw.GetMode(), CLoginPwdChangeDlg::Mode::ChangeForm);
            EXPECT_EQ(pw.GetClientSize(), wxSize(300, 320));
        },
        [](CLoginPwdChangeDlg &pw) {
            // Captured one tick after the form was opened, so that it has had time to paint.
            EXPECT_TRUE(SaveScreenshot(pw, "password_change_form"));
            // The identifier before "@" as the new password: refused here.
            Fill(pw, "demo1234", "kim", "kim");
            Press(pw, CLoginPwdChangeDlg::IDC_BTN_OK);
            Fill(pw, "demo1234", "new#Pass1", "new#Pass2");
            Press(pw, CLoginPwdChangeDlg::IDC_BTN_OK);
            // Filled but not sent: it gives Back something to clear in a later step, and no change
            // request goes out.
            Fill(pw, "demo1234", "new#Pass1", "new#Pass1");
        },
        [](CLoginPwdChangeDlg &) {}, // a tick for the boxes to repaint
        [](CLoginPwdChangeDlg &pw) {
            EXPECT_TRUE(SaveScreenshot(pw, "password_change_form_filled"));
            // Back returns to the notice in the same window and empties the form, so typed
            // passwords do not wait there for the next visit.
            Press(pw, CLoginPwdChangeDlg::IDC_BTN_BACK);
            EXPECT_EQ(pw.GetMode(), CLoginPwdChangeDlg::Mode::Notice);
            EXPECT_EQ(Box(pw, CLoginPwdChangeDlg::IDC_EDIT_OLD_PASSWORD).GetText(), "");
            EXPECT_EQ(Box(pw, CLoginPwdChangeDlg::IDC_EDIT_CONFIRM_PASSWORD).GetText(), "");
        },
        [](CLoginPwdChangeDlg &pw) { Press(pw, CLoginPwdChangeDlg::IDC_BTN_CHANGE_LATER); },
    });
    Press(dlg, CLoginDlg::IDC_BTN_LOGIN); // returns when the modal window has ended
    EXPECT_TRUE(driver.Finished());

    // One message for each of the two refused presses, in that order; postponing adds none.
    ASSERT_EQ(m_host->messages.size(), 2u);
    EXPECT_EQ(m_host->messages[0], std::make_pair(rule, ILoginHost::MsgBoxKind::Error));
    EXPECT_EQ(m_host->messages[1],
              std::make_pair(std::string("입력된 비밀번호를 다시 한번 확인해 주세요."), ILoginHost::MsgBoxKind::Error));
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::ChangePasswdRequest).empty());
    // The form was filled three times, yet the only request made is the postponement.
    EXPECT_EQ(m_fake.CallsOf(tellane_method::ChangePasswdLater).size(), 1u);
    // The login completes as an accepted one, and the loading runs.
    EXPECT_EQ(m_host->loadData, 1);
    EXPECT_EQ(m_ui.progressBegun, 1);
    EXPECT_EQ(m_db.GetUserID(), "kim@corp.example");
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_EQ(dlg.GetUserPassword(), "demo1234");
}

// Enter and Escape, pressed through the display server after a click into
// the notice and into the form's first box, leave the window as it is: it
// ends only through its buttons, and nothing goes to the service. The keys
// are pressed from inside the window's own modal run, which handles them.
TEST_F(LoginWindowTest, EnterAndEscapeLeaveThePasswordChangeAsItIs)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    UserBox().SetText("kim@corp.example");
    PasswordBox().SetText("demo1234");
    m_fake.Script(tellane_method::Login, TellaneValue::Number(411), 411);

    struct Try {
        CLoginPwdChangeDlg::Mode mode;
        int nClickId; // 0: the window's body, away from its controls
        int nKey;
    };
    using Mode = CLoginPwdChangeDlg::Mode;
    // The notice's tries come first, so the window has to change over to the form just once,
    // before the third try.
    const std::vector<Try> tries = {{Mode::Notice, 0, WXK_ESCAPE},
                                    {Mode::Notice, 0, WXK_RETURN},
                                    {Mode::ChangeForm, CLoginPwdChangeDlg::IDC_EDIT_OLD_PASSWORD, WXK_ESCAPE},
                                    {Mode::ChangeForm, CLoginPwdChangeDlg::IDC_EDIT_OLD_PASSWORD, WXK_RETURN}};
    // A Shift follows each key: once it has come, the key has been handled.
    int nShifts = 0;
    const auto countShift = [&nShifts](wxKeyEvent &event) {
        if (event.GetKeyCode() == WXK_SHIFT)
            ++nShifts;
        // Without Skip the hook would keep Escape and Enter from the window's own handling, and
        // the test would pass without testing anything.
        event.Skip();
    };
    size_t next = 0;
    // -1 while no key is under way; otherwise the number of Shifts counted when the key was sent.
    // The first key is sent at 0, so the tick that finds nShifts at 1 knows the key has been
    // handled and checks the window.
    int nShiftsBefore = -1;
    // One bound for all the tries together, not for each key.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    wxTimer driver;
    // Each tick finds the window and then does what is due: it waits for the Shift, or checks the
    // last key's effect and sends the next, or leaves once the tries are used up. The keys are
    // sent from here because the press below stays inside the modal run.
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        CLoginPwdChangeDlg *pw = nullptr;
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *found = dynamic_cast<CLoginPwdChangeDlg *>(w); found && found->IsShownOnScreen())
                pw = found;
        if (!pw)
            return;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the keys never came through";
            pw->EndModal(wxID_CANCEL);
            return;
        }
        if (nShiftsBefore >= 0) {
            // The key is still on its way; a later tick looks again.
            if (nShifts == nShiftsBefore)
                return;
            const Try &t = tries[next];
            SCOPED_TRACE(std::string(t.nKey == WXK_ESCAPE ? "Escape" : "Enter") +
                         (t.mode == Mode::Notice ? " in the notice" : " in the form"));
            EXPECT_TRUE(pw->IsShown());
            EXPECT_EQ(pw->GetMode(), t.mode);
            nShiftsBefore = -1;
            ++next;
        }
        // With the last try checked, the same tick leaves the window by its buttons: Back to the
        // notice, then the postponement, which ends the modal run. The timer is stopped first so
        // that no further tick starts meanwhile.
        if (next == tries.size()) {
            driver.Stop();
            pw->Unbind(wxEVT_CHAR_HOOK, countShift);
            EXPECT_TRUE(SaveScreenshot(*pw, "password_change_form_after_keys"));
            Press(*pw, CLoginPwdChangeDlg::IDC_BTN_BACK);
            Press(*pw, CLoginPwdChangeDlg::IDC_BTN_CHANGE_LATER);
            return;
        }
        const Try &t = tries[next];
        // The window does not exist before the press below, so the hook is bound at the first try,
        // and only there: a second binding would count a Shift twice.
        if (next == 0)
            pw->Bind(wxEVT_CHAR_HOOK, countShift);
        if (pw->GetMode() != t.mode)
            Press(*pw, CLoginPwdChangeDlg::IDC_BTN_CHANGE_NOW);
        const wxRect r = t.nClickId ? pw->FindWindow(t.nClickId)->GetScreenRect() : pw->GetScreenRect();
        // A control is clicked in its middle, the body six pixels below the window's top edge:
        // with r.y at 100 the click goes to 106, above the controls.
        const wxPoint at(r.x + r.width / 2, t.nClickId ? r.y + r.height / 2 : r.y + 6);
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        // The click lands wherever the pointer is, so the move must have reached the display
        // first.
        PumpUntil([&] { return wxGetMousePosition() == at; }, 10s);
        sim.MouseClick();
        // Read before the keys are sent, so the Shift that follows is sure to raise the count
        // above this value.
        nShiftsBefore = nShifts;
        sim.Char(t.nKey);
        sim.KeyDown(WXK_SHIFT);
        sim.KeyUp(WXK_SHIFT);
    });
    driver.Start(60);
    Press(dlg, CLoginDlg::IDC_BTN_LOGIN); // returns when the modal window has ended
    driver.Stop();

    // The count gets this far only if each of the four keys was followed by its check, so a window
    // that ended too early shows up here.
    EXPECT_EQ(next, tries.size());
    EXPECT_TRUE(m_host->messages.empty());
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::ChangePasswdRequest).empty());
    EXPECT_EQ(m_fake.CallsOf(tellane_method::ChangePasswdLater).size(), 1u);
}

TEST_F(LoginWindowTest, ChangedPasswordBecomesTheRememberedOne)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    UserBox().SetText("demo01");
    PasswordBox().SetText("demo1234");
    m_fake.Script(tellane_method::Login, TellaneValue::Number(411), 411);
    // The answers are used in turn: the first request is refused for a wrong old password, the
    // second is accepted.
    m_fake.Script(tellane_method::ChangePasswdRequest, TellaneValue::Number(300), 300);
    m_fake.Script(tellane_method::ChangePasswdRequest, TellaneValue::Number(200), 200);
    PwChangeDriver driver({
        [](CLoginPwdChangeDlg &pw) { Press(pw, CLoginPwdChangeDlg::IDC_BTN_CHANGE_NOW); },
        [](CLoginPwdChangeDlg &pw) {
            // A wrong old password keeps the form open with its input.
            Fill(pw, "wrong123!", "new#Pass1", "new#Pass1");
            Press(pw, CLoginPwdChangeDlg::IDC_BTN_OK);
            // The press has returned and the form is still there with its text, so the user need
            // not type the new password again.
            EXPECT_EQ(Box(pw, CLoginPwdChangeDlg::IDC_EDIT_NEW_PASSWORD).GetText(), "new#Pass1");
            Fill(pw, "demo1234", "new#Pass1", "new#Pass1");
            Press(pw, CLoginPwdChangeDlg::IDC_BTN_OK);
        },
    });
    Press(dlg, CLoginDlg::IDC_BTN_LOGIN);
    EXPECT_TRUE(driver.Finished());

    const auto requests = m_fake.CallsOf(tellane_method::ChangePasswdRequest);
    ASSERT_EQ(requests.size(), 2u);
    // Only the old and the new password are sent; the confirmation stays in the window.
    EXPECT_EQ(requests[1].args, (std::vector<TellaneArg>{std::string("demo1234"), std::string("new#Pass1")}));
    ASSERT_EQ(m_host->messages.size(), 2u);
    EXPECT_EQ(m_host->messages[0].first, "입력하신 기존 비밀번호가 일치하지 않습니다. 다시 진행해 주세요.");
    EXPECT_EQ(m_host->messages[1],
              std::make_pair(std::string("정상적으로 변경되었습니다."), ILoginHost::MsgBoxKind::Information));
    // The login itself was made with "demo1234", yet the password kept is the one the service
    // accepted in the second request.
    EXPECT_EQ(dlg.GetUserPassword(), "new#Pass1");
    EXPECT_EQ(m_host->loadData, 1);
}

TEST_F(LoginWindowTest, CancelledPasswordChangeOfTheReloginLogsOut)
{
    // The third field leaves automatic login off, so nothing is sent until the test calls Relogin
    // itself.
    CLoginDlg &dlg = MakeDialog({"demo01", "demo1234", false, false});
    m_fake.Script(tellane_method::Login, TellaneValue::Number(411), 411);
    PwChangeDriver driver({[&](CLoginPwdChangeDlg &pw) {
        // A re-login asked for meanwhile does not nest inside this one.
        dlg.Relogin();
        // Still one call: the inner Relogin came back without a second login while the first one
        // waits on this window.
        EXPECT_EQ(LoginCalls().size(), 1u);
        // Closing the window, as against pressing one of its buttons, counts as giving up the
        // password change.
        pw.Close();
    }});
    dlg.Relogin();
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(dlg.IsRelogin());
    ASSERT_EQ(LoginCalls().size(), 1u);
    EXPECT_EQ(LoginCalls()[0].args, LoginArgs("demo01", "demo1234"));
    // A re-login whose password change was given up must not leave a half-open session: the
    // control is logged out once, no data is loaded, and the button can be used for a new attempt.
    EXPECT_EQ(m_fake.CallsOf(tellane_method::Logout).size(), 1u);
    EXPECT_EQ(m_host->loadData, 0);
    EXPECT_TRUE(LoginButton().IsEnabled());
}

TEST_F(LoginWindowTest, AutomaticLoginStaysHiddenAndUsesTheSavedPassword)
{
    // Scripted before the window is made, since the automatic login starts without any press from
    // the test.
    m_fake.Script(tellane_method::Login, TellaneValue::Number(200), 200);
    CLoginDlg &dlg = MakeDialog({"demo01", "s3cret!", true, true});
    ASSERT_TRUE(PumpUntil([&] { return LoginCalls().size() == 1; }));
    // A window that stays hidden gives nothing to wait for, so the test allows time in which a
    // wrongly shown one would appear.
    PumpFor(200ms);
    EXPECT_EQ(LoginCalls()[0].args, LoginArgs("demo01", "s3cret!"));
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_TRUE(dlg.IsMiniMode());
    // The saved password stays in its box after an accepted login.
    EXPECT_EQ(PasswordBox().GetText(), "s3cret!");
}

TEST_F(LoginWindowTest, WindowKeysAndButtons)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));

    // Escape does nothing.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    // The key code is written into the event directly, and the event goes straight to the window,
    // so the result does not depend on the focus.
    escape.m_keyCode = WXK_ESCAPE;
    dlg.ProcessWindowEvent(escape);
    PumpFor(50ms);
    EXPECT_TRUE(dlg.IsShown());

    // The system's close only hides the window.
    dlg.Close();
    PumpFor(50ms);
    EXPECT_FALSE(dlg.IsShown());
    // Hiding must not end the program, so no message may have gone to the main window. The check
    // after the "X" counts on this empty list as well.
    EXPECT_TRUE(m_host->posted.empty());

    // Its "X" ends the program.
    dlg.ShowLoginWindow(false);
    Press(dlg, CLoginDlg::IDC_BTN_CLOSE);
    ASSERT_EQ(m_host->posted.size(), 1u);
    EXPECT_EQ(m_host->posted[0], std::make_pair(UM_PROGRAM_EXIT, intptr_t{0}));
    EXPECT_FALSE(dlg.IsShown());

    // The mini-mode box is stored at once for the whole PC.
    dlg.ShowLoginWindow(false);
    auto &mini = Control<wxCheckBox>(CLoginDlg::IDC_CHECK_MINIMODE);
    // Checked first, then unchecked, so that both stored values are seen to be written over the
    // other.
    for (bool on : {true, false}) {
        mini.SetValue(on);
        // SetValue changes the box without sending an event, so the one that a user's click would
        // cause is built by hand.
        wxCommandEvent toggled(wxEVT_CHECKBOX, CLoginDlg::IDC_CHECK_MINIMODE);
        toggled.SetInt(on ? 1 : 0);
        toggled.SetEventObject(&mini);
        mini.ProcessWindowEvent(toggled);
        std::string stored;
        // Read back under the empty user, where the settings of the whole PC are kept, and right
        // after the event, which shows that the value does not wait for a login.
        m_db.SysConfig_Get("", "COMMON", "MINI_MODE", stored);
        EXPECT_EQ(stored, on ? "1" : "0");
    }

    // Sign-up, password recovery and line subscription go to the control.
    Press(dlg, CLoginDlg::IDC_BTN_JOIN);
    Press(dlg, CLoginDlg::IDC_BTN_FIND_PASSWORD);
    Press(dlg, CLoginDlg::IDC_BTN_LINE_JOIN);
    EXPECT_EQ(m_fake.CallsOf(tellane_method::UserJoinEx).size(), 1u);
    EXPECT_EQ(m_fake.CallsOf(tellane_method::FindPasswdEx).size(), 1u);
    const auto lineJoin = m_fake.CallsOf(tellane_method::LineJoin);
    ASSERT_EQ(lineJoin.size(), 1u);
    EXPECT_EQ(lineJoin[0].args, std::vector<TellaneArg>{kKey});
}

TEST_F(LoginWindowTest, HiddenWindowLetsGoOfItsPicturesAndPaintsThemWhenShownAgain)
{
    CLoginDlg &dlg = MakeDialog();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    // The pictures are there only once the window has been painted, so being shown is not enough
    // to wait for.
    ASSERT_TRUE(PumpUntil([&] { return dlg.HoldsBackgroundPicture() && LoginButton().HoldsStripPictures(); }));

    // Hidden as after a login, for the rest of the session.
    dlg.Hide();
    // Checked without running the event loop: the pictures must be gone by the time Hide returns.
    EXPECT_FALSE(dlg.HoldsBackgroundPicture());
    EXPECT_FALSE(LoginButton().HoldsStripPictures());

    // Shown again, as after a logout: painted with its pictures as before.
    dlg.ShowLoginWindow(false);
    // Waits for the pictures to come back through the ordinary paint, with nothing but
    // ShowLoginWindow called.
    ASSERT_TRUE(PumpUntil([&] { return dlg.HoldsBackgroundPicture() && LoginButton().HoldsStripPictures(); }));
    PumpFor(300ms);
    EXPECT_TRUE(SaveScreenshot(dlg, "login_window_shown_again"));
}

// A Pango description as the toolkit writes it back.
std::string PangoDescription(const void *description)
{
    using gtk_symbols::Lookup;
    // Pango's functions are looked up by name at run time, so the test needs none of its headers.
    // The returned text is newly allocated; it is copied and then released with g_free, which
    // accepts null.
    char *text = Lookup<char *(*)(const void *)>("pango_font_description_to_string")(description);
    std::string result = text ? text : "";
    Lookup<void (*)(void *)>("g_free")(text);
    return result;
}

std::string Normalized(const std::string &description)
{
    using gtk_symbols::Lookup;
    // Parsing a description and writing it back gives it the toolkit's own spelling, so two ways
    // of writing the same font compare equal as strings. The parsed description belongs to this
    // function and is freed here.
    void *parsed = Lookup<void *(*)(const char *)>("pango_font_description_from_string")(description.c_str());
    const std::string result = PangoDescription(parsed);
    Lookup<void (*)(void *)>("pango_font_description_free")(parsed);
    return result;
}

// The font the toolkit lays the control's text out in.
std::string ToolkitFont(wxWindow &control)
{
    using gtk_symbols::Lookup;
    // The context belongs to the widget and the description to the context, so neither is freed.
    void *context = Lookup<void *(*)(void *)>("gtk_widget_get_pango_context")(control.GetHandle());
    return PangoDescription(Lookup<const void *(*)(void *)>("pango_context_get_font_description")(context));
}

// The start prepares these fonts on a thread before the window is made: they
// must be the very fonts its controls ask the toolkit for, or nothing waits
// ready for them.
TEST_F(LoginWindowTest, FirstShowFontsAreTheFontsItsControlsAskFor)
{
    CLoginDlg &dlg = MakeDialog();
    dlg.ShowLoginWindow(false);
    PumpUntil([&] { return dlg.IsShownOnScreen(); }, 3s);
    const std::vector<ToolkitFontUse> fonts = CLoginDlg::FirstShowFonts();
    // The checks below index the list by position: 0 is the font of both edit boxes, 1 the
    // mini-mode box, 2 the version line. Another size would make those indexes meaningless, hence
    // the ASSERT.
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(ToolkitFont(UserBox()), Normalized(fonts[0].description));
    EXPECT_EQ(ToolkitFont(PasswordBox()), Normalized(fonts[0].description));
    EXPECT_TRUE(fonts[0].bMetrics);
    EXPECT_EQ(ToolkitFont(Control<wxCheckBox>(CLoginDlg::IDC_CHECK_MINIMODE)), Normalized(fonts[1].description));
    // The prepared text must equal the label as well, because the preparation covers the
    // characters of this text in this font.
    EXPECT_EQ(fonts[1].text, Control<wxCheckBox>(CLoginDlg::IDC_CHECK_MINIMODE).GetLabel().utf8_string());
    wxWindow *version = dlg.FindWindow(CLoginDlg::IDC_STATIC_VERSION);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(ToolkitFont(*version), Normalized(fonts[2].description));
    // Every character of the version's text is in the line laid out.
    for (const char c : version->GetLabel().utf8_string())
        EXPECT_NE(fonts[2].text.find(c), std::string::npos) << c;
}

TEST_F(LoginWindowTest, MiniModeBoxShowsWhetherItIsChecked)
{
    // Mini mode used last time: the box comes up checked, and the user must
    // see that, or the next start's mini bar alone surprises them.
    SavedLogin saved;
    // Set by field name, with automatic login left off, so the window shows itself.
    saved.bMiniMode = true;
    CLoginDlg &dlg = MakeDialog(saved);
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShown(); }));
    PumpFor(300ms);
    auto &mini = Control<wxCheckBox>(CLoginDlg::IDC_CHECK_MINIMODE);
    EXPECT_TRUE(mini.GetValue());
    EXPECT_TRUE(SaveScreenshot(dlg, "login_window_minimode_checked"));

    wxImage checked, unchecked;
    // GetValue only tells the control's state. WatchMark switches the box on and off through the
    // callback and compares what the screen shows inside it, so a mark that is set but cannot be
    // seen fails the test.
    const MarkChange change = WatchMark(
        mini.GetScreenRect(), [&](bool on) { mini.SetValue(on); },
        [](const std::function<bool()> &pred) { return PumpUntil(pred, 10s); }, &checked, &unchecked);
    EXPECT_TRUE(change.Shows()) << "inside the box " << change.nChangedInside << " of " << change.nInside
                                << " pixels change";
    // The folder exists by now, as SaveScreenshot creates it before it takes its picture.
    const fs::path folder = fs::path(HV_TEST_OUTPUT_DIR) / "screenshots";
    checked.SaveFile((folder / "login_minimode_box_checked.png").string(), wxBITMAP_TYPE_PNG);
    unchecked.SaveFile((folder / "login_minimode_box_unchecked.png").string(), wxBITMAP_TYPE_PNG);
}

TEST_F(LoginWindowTest, LoginLogNoticesReachTheMainWindowOnItsThread)
{
    hvsim_test::TempFolder simFolder;
    hvsim_test::SimTestServer sim(simFolder.Path());
    hvsim_test::SimClient admin(sim.Port(), hvsim_test::kClientA);
    Json::Value notices(Json::arrayValue);
    // Two notices, so that the count and the order can both be checked; the second must come out
    // as "B2".
    for (const char *id : {"A1", "B2"}) {
        Json::Value n(Json::objectValue);
        n["id"] = id;
        n["url"] = std::string("http://127.0.0.1/") + id + ".html";
        n["width"] = 320;
        n["height"] = 240;
        notices.append(n);
    }
    Json::Value body(Json::objectValue);
    body["notices"] = notices;
    ASSERT_EQ(admin.Admin("set-login-notices", body).status, 200);
    // Host and port without a scheme, one of the forms MakeLoginLogUrl takes. The port is the test
    // server's own, so it is known only at run time.
    m_host->versionServer = "127.0.0.1:" + std::to_string(sim.Port());

    CLoginDlg &dlg = MakeDialog({"demo01", "demo1234", false, false});
    // Called directly, without a login before it, so the request holds just what the saved login
    // and the fakes supply.
    dlg.StartNotiLoginLog();
    // The wait runs the event loop, which the hand-off to the main thread needs in order to be
    // delivered.
    ASSERT_TRUE(PumpUntil([&] { return !m_host->replies.empty(); }, 20s));
    ASSERT_EQ(m_host->replies.size(), 1u);
    ASSERT_EQ(m_host->replies[0].notices.size(), 2u);
    EXPECT_EQ(m_host->replies[0].notices[1].strNotiId, "B2");
    // This thread runs the event loop, so equal ids show that the reply came through it and not
    // straight from the worker.
    EXPECT_EQ(m_host->replyThreads[0], std::this_thread::get_id());

    // The same login as the server recorded it: one record, not a re-login, and an empty phone
    // list because no lines were loaded.
    const Json::Value logs = admin.Admin("login-logs").body["logs"];
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["userId"], "demo01");
    EXPECT_EQ(logs[0]["relogin"], 0);
    EXPECT_EQ(logs[0]["userPhones"], "");
}

TEST_F(LoginWindowTest, ReplyForADestroyedWindowIsDropped)
{
    hvsim_test::TempFolder simFolder;
    hvsim_test::SimTestServer sim(simFolder.Path());
    m_host->versionServer = "127.0.0.1:" + std::to_string(sim.Port());

    CLoginDlg &dlg = MakeDialog({"demo01", "demo1234", false, false});
    dlg.StartNotiLoginLog();
    // Wait without running the event loop: the worker's hand-off is then
    // queued but not yet run when the window goes.
    for (int i = 0; i < 4000 && dlg.LoginLogRunning() > 0; ++i)
        std::this_thread::sleep_for(5ms);
    // The sender marks a job as ended after its callback has returned, so at zero the hand-off has
    // been made and waits in the event queue. The loop above allows up to 4000 times 5 ms, about
    // 20 seconds.
    ASSERT_EQ(dlg.LoginLogRunning(), 0);
    DestroyDialog();
    // Now the queued hand-off gets its turn, with the window already deleted, and must find that
    // out and drop the reply.
    PumpFor(200ms);
    EXPECT_TRUE(m_host->replies.empty());
}

TEST_F(LoginWindowTest, ClosingTheWindowStopsAHangingLoginLog)
{
    // A server that takes the request and never answers.
    httplib::Server silent;
    // Shared between the server's handler and the test: release is written and read under the
    // mutex, and the condition variable wakes the handler.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    silent.Post("/rUvoDer/loginLog/loginLog.jsp", [&](const httplib::Request &, httplib::Response &res) {
        std::unique_lock lock(mutex);
        // Holds the request open until the test sets release. The 30 second bound ends the handler
        // even if the test stops early, and the predicate makes a notification sent before the
        // wait began count as well.
        released.wait_for(lock, 30s, [&] { return release; });
        res.set_content("{}", "application/json");
    });
    // Binding on this thread yields the port before the serving thread starts, so the address
    // given to the window is already taken by this server.
    const int port = silent.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { silent.listen_after_bind(); });

    CLoginDlg &dlg = MakeDialog({"demo01", "demo1234", false, false});
    m_host->versionServer = "127.0.0.1:" + std::to_string(port);
    dlg.StartNotiLoginLog();
    // The server is holding the request back, so the job cannot have ended by itself; without this
    // check the test could pass with nothing left to stop.
    EXPECT_EQ(dlg.LoginLogRunning(), 1);
    DestroyDialog(); // returns once the job has stopped
    PumpFor(100ms);
    EXPECT_TRUE(m_host->replies.empty());

    {
        // The handler has to be let go before the server is stopped and its thread joined, or the
        // join could wait out the rest of the 30 seconds.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    silent.stop();
    serving.join();
}

} // namespace
