#include "CLoginDlg.h"

#include "CHoverButton.h"
#include "CLoginPwdChangeDlg.h"
#include "CTellaneService.h"
#include "LoginInput.h"
#include "LoginWindowTitle.h"
#include "ModalWindows.h"
#include "Q_Edit.h"
#include "ServiceSettings.h"
#include "ServiceUiIds.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

constexpr int kAutoLoginDelayMs = 100;
constexpr int kFirstShowDelayMs = 100;

// Colours as constants (no wx object before wx starts).
struct Rgb {
    unsigned char r, g, b;
    operator wxColour() const { return wxColour(r, g, b); }
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kVersionBack{92, 91, 215};
constexpr Rgb kVersionText{192, 192, 239};
constexpr Rgb kNoticeText{200, 30, 30};

// The designed layout, client pixels.
constexpr int kLayout[][5] = {
    {CLoginDlg::IDC_BTN_LINE_JOIN, 251, 7, 51, 16},       {CLoginDlg::IDC_BTN_CLOSE, 302, 7, 16, 16},
    {CLoginDlg::IDC_EDIT_USERID, 53, 112, 147, 20},       {CLoginDlg::IDC_EDIT_PASSWORD, 53, 135, 147, 20},
    {CLoginDlg::IDC_BTN_LOGIN, 205, 112, 70, 43},         {CLoginDlg::IDC_BTN_JOIN, 53, 162, 84, 21},
    {CLoginDlg::IDC_BTN_FIND_PASSWORD, 142, 162, 84, 21}, {CLoginDlg::IDC_BTN_HELP, 231, 162, 44, 21},
    {CLoginDlg::IDC_CHECK_MINIMODE, 44, 204, 110, 20},    {CLoginDlg::IDC_STATIC_VERSION, 15, 240, 80, 15},
    {CLoginDlg::IDC_STATIC_NOTICE, 10, 184, 308, 18},
};

// The designed fonts: face, GDI height, bold.
struct DesignedFont {
    const char *face;
    int height;
    bool bold;
    wxFont Make() const { return SkinFont(face, height, bold); }
    std::string ToolkitDescription() const { return SkinFontToolkitDescription(face, height, bold); }
};
constexpr DesignedFont kEditFont{"돋움", 11, false};
constexpr DesignedFont kCheckFont{"", 13, false};
constexpr DesignedFont kVersionFont{"돋움", 13, true};
constexpr DesignedFont kNoticeFont{"돋움", 11, false};
constexpr const char kMiniModeText[] = "미니모드로 실행";

wxString Wx(const std::string &utf8)
{
    return wxString::FromUTF8(utf8);
}

CHoverButton *MakeButton(wxWindow *parent, int id, unsigned strip, const std::string &tip)
{
    auto *button = new CHoverButton(parent, id);
    button->LoadBitmap(strip);
    button->SetToolTipText(tip);
    return button;
}

} // namespace

std::vector<ToolkitFontUse> CLoginDlg::FirstShowFonts()
{
    // The text boxes size themselves by their font's metrics (their text is
    // mostly empty, or the saved identifier); the version reads "V" and
    // digits. The notice stays hidden.
    return {{kEditFont.ToolkitDescription(), true, {}},
            {kCheckFont.ToolkitDescription(), false, kMiniModeText},
            {kVersionFont.ToolkitDescription(), false, "V0123456789."}};
}

CLoginDlg::CLoginDlg(wxWindow *parent, ILoginHost &host, const SavedLogin &saved)
    : wxDialog(parent, wxID_ANY, Wx(LoginWindowTitle()), wxDefaultPosition, wxSize(kWidth, kHeight),
               wxBORDER_NONE | (parent ? 0 : wxDIALOG_NO_PARENT)),
      m_host(host), m_strAuthKey(host.GetService().GetServiceKey()), m_strUserID(saved.strUserID),
      m_strUserPassword(saved.strUserPassword), m_bAutoLogin(saved.bAutoLogin), m_bMiniMode(saved.bMiniMode),
      m_background(IDB_LOGIN_BACKGROUND), m_timerAutoLogin(this, TIMER_AUTO_LOGIN), m_timerFirstShow(this, TIMER_FIRST_SHOW), m_loginLog(host.GetLog())
{
    // Painted whole by OnPaint (double-buffered); no erase flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CreateControls();
    LayoutControls();
    BindHandlers();
    // Where the main window shows it too; the first showing (timer 24) does
    // not move it.
    CentreOnScreen();

    m_editUserID->SetText(m_strUserID);
    m_editPassword->SetText(m_strUserPassword);
    m_checkMiniMode->SetValue(m_bMiniMode);
    m_staticVersion->SetLabel(Wx("V" + host.GetProgramVersion()));

    // With a saved password the window stays hidden and logs in by itself;
    // otherwise it shows itself a moment after creation.
    if (m_bAutoLogin)
        m_timerAutoLogin.StartOnce(kAutoLoginDelayMs);
    else
        m_timerFirstShow.StartOnce(kFirstShowDelayMs);
}

CLoginDlg::~CLoginDlg()
{
    m_timerAutoLogin.Stop();
    m_timerFirstShow.Stop();
}

void CLoginDlg::CreateControls()
{
    MakeButton(this, IDC_BTN_LINE_JOIN, IDB_LOGIN_BTN_LINE_JOIN, "회선청약");
    MakeButton(this, IDC_BTN_CLOSE, IDB_LOGIN_BTN_CLOSE, "닫기");
    m_btnLogin = MakeButton(this, IDC_BTN_LOGIN, IDB_LOGIN_BTN_LOGIN, "LOGIN");
    MakeButton(this, IDC_BTN_JOIN, IDB_LOGIN_BTN_JOIN, "회원 가입");
    MakeButton(this, IDC_BTN_FIND_PASSWORD, IDB_LOGIN_BTN_FIND_PASSWORD, "비밀번호 찾기");
    MakeButton(this, IDC_BTN_HELP, IDB_LOGIN_BTN_HELP, "도움말");

    // The background draws the boxes' frames; the boxes sit inside them.
    m_editUserID =
        new Q_Edit(this, IDC_EDIT_USERID, {}, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTE_PROCESS_ENTER);
    m_editPassword = new Q_Edit(this, IDC_EDIT_PASSWORD, {}, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE | wxTE_PROCESS_ENTER | wxTE_PASSWORD);
    for (Q_Edit *edit : {m_editUserID, m_editPassword})
        edit->SetTextFont(kEditFont.face, kEditFont.height, kEditFont.bold);

    // Drawn over the window's white body. No colour of its own: GTK would
    // paint every part of the box with it, the tick's filling included, and
    // a checked box would look like an unchecked one.
    m_checkMiniMode = new wxCheckBox(this, IDC_CHECK_MINIMODE, Wx(kMiniModeText));
    m_checkMiniMode->SetFont(kCheckFont.Make());

    m_staticVersion = new wxStaticText(this, IDC_STATIC_VERSION, Wx("버전정보"), wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE);
    m_staticVersion->SetFont(kVersionFont.Make());
    m_staticVersion->SetForegroundColour(kVersionText);
    m_staticVersion->SetBackgroundColour(kVersionBack);

    m_staticNotice = new wxStaticText(this, IDC_STATIC_NOTICE, {}, wxDefaultPosition, wxDefaultSize,
                                      wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL | wxST_ELLIPSIZE_END);
    m_staticNotice->SetFont(kNoticeFont.Make());
    m_staticNotice->SetForegroundColour(kNoticeText);
    m_staticNotice->SetBackgroundColour(kWhite);
    m_staticNotice->Hide();
}

void CLoginDlg::LayoutControls()
{
    if (!m_btnLogin)
        return;
    for (const auto &[id, x, y, w, h] : kLayout) {
        if (wxWindow *control = FindWindow(id))
            control->SetSize(x, y, w, h);
    }
}

void CLoginDlg::BindHandlers()
{
    Bind(wxEVT_PAINT, &CLoginDlg::OnPaint, this);
    Bind(wxEVT_SIZE, &CLoginDlg::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CLoginDlg::OnBodyLeftDown, this);
    Bind(wxEVT_MOTION, &CLoginDlg::OnBodyMotion, this);
    Bind(wxEVT_LEFT_UP, &CLoginDlg::OnBodyLeftUp, this);
    Bind(wxEVT_CHAR_HOOK, &CLoginDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CLoginDlg::OnClose, this);
    Bind(wxEVT_TIMER, &CLoginDlg::OnTimer, this);
    Bind(wxEVT_BUTTON, &CLoginDlg::OnButton, this);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent &) { OnBnClicked_checkMiniMode(); }, IDC_CHECK_MINIMODE);
    // Enter in either box is the dialog's OK: the login.
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { OnBnClicked_btnLogin(); });
}

// ---------------------------------------------------------------- login

bool CLoginDlg::LoginBusy()
{
    if (m_bLoginRunning)
        m_host.GetLog().Write("CLoginDlg::LoginBusy() 로그인 진행 중. 요청 무시.");
    return m_bLoginRunning;
}

void CLoginDlg::OnBnClicked_btnLogin()
{
    if (LoginBusy())
        return;
    m_bRelogin = false;
    m_bMiniMode = m_checkMiniMode->GetValue();
    const std::string typedPassword = m_editPassword->GetText();
    const LoginInputCheck check = CheckLoginInput(m_editUserID->GetText(), typedPassword);
    m_strUserID = check.strUserID;
    m_strUserPassword = typedPassword;
    m_editUserID->SetText(m_strUserID);

    if (check.verdict != LoginInputCheck::Verdict::Ok) {
        m_host.MessageBox(std::string(LoginInputMessage(check.verdict)), ILoginHost::MsgBoxKind::Information);
        Q_Edit *focus = check.verdict == LoginInputCheck::Verdict::NoUserID ? m_editUserID : m_editPassword;
        focus->SetFocus();
        return;
    }
    RunLogin(false);
}

void CLoginDlg::Relogin()
{
    if (LoginBusy())
        return;
    m_bRelogin = true;
    RunLogin(true);
}

void CLoginDlg::RunLogin(bool bRelogin)
{
    struct Running {
        bool &flag;
        explicit Running(bool &f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_bLoginRunning);

    EnableLoginButton(false);
    ShowNotice({});
    int nErrDetail = 0;
    const int nResult = m_host.GetService().Tellane_Login(kServerTypeService, m_strAuthKey, m_strUserID,
                                                          m_strUserPassword, &nErrDetail);
    const LoginFollowUp next = DecideLoginFollowUp(nResult, nErrDetail, m_bAutoLogin);
    switch (next.step) {
    case LoginFollowUp::Step::LoginAgain:
        // The button stays disabled until the repeated attempt runs.
        QueueLoginClick();
        return;
    case LoginFollowUp::Step::PasswordChange:
        EnableLoginButton(true);
        RunPasswordChange(bRelogin);
        return;
    case LoginFollowUp::Step::Finish:
        EnableLoginButton(next.bEnableLoginButton);
        if (next.bClearPasswordBox)
            ClearPasswordBox();
        Hide();
        return;
    }
}

void CLoginDlg::RunPasswordChange(bool bRelogin)
{
    // The re-login passes no identifier: the new password is then not
    // compared with it.
    CLoginPwdChangeDlg dlg(this, m_host, bRelogin ? std::string() : IdentifierBeforeAt(m_strUserID));
    if (dlg.ShowModal() == wxID_OK) {
        if (dlg.GetChangedPassword())
            m_strUserPassword = *dlg.GetChangedPassword();
        Hide();
        // What an accepted login request does, then the loading the Login
        // event skipped after the service asked for the change.
        m_host.GetService().Tellane_Login_Accepted();
        m_host.LoadData();
        return;
    }
    if (bRelogin) {
        m_host.GetService().Tellane_Logout(false);
        EnableLoginButton(true);
    }
}

void CLoginDlg::EnableLoginButton(bool enable)
{
    m_btnLogin->Enable(enable);
}

void CLoginDlg::QueueLoginClick()
{
    wxCommandEvent *click = new wxCommandEvent(wxEVT_BUTTON, IDC_BTN_LOGIN);
    click->SetEventObject(this);
    wxQueueEvent(this, click);
}

// ------------------------------------------------------------ login log

void CLoginDlg::StartNotiLoginLog()
{
    std::vector<std::string> numbers;
    for (const auto &line : m_host.GetService().GetUserPhoneList().m_listData)
        numbers.push_back(line->strUserPhone);
    std::string version;
    GetClientVersion_fromRegistry(m_host.GetRegistry(), &version);

    // Everything the worker needs is copied here, on the main thread.
    LoginLogJob job;
    job.strUrl = MakeLoginLogUrl(m_host.GetVersionServerAddress());
    job.request.strUserID = m_strUserID;
    job.request.strUserPhones = MakeUserPhoneList(numbers);
    job.request.strClientVersion = version;
    job.request.bRelogin = m_bRelogin;
    job.request.strAuthKey = m_strAuthKey;
    job.request.nIsNotiTest = m_host.GetIsNotiTest();
    job.request.nLoginNotiReq = m_host.GetLoginNotiReq();

    // The weak reference is made and read on the main thread only; the
    // worker merely queues the hand-off. The sender keeps this callback until
    // the job has ended, so its last copy goes on the main thread too.
    auto self = std::make_shared<wxWeakRef<CLoginDlg>>(this);
    m_loginLog.Start(std::move(job), [self](const LoginLogOutcome &outcome) {
        if (wxTheApp)
            wxTheApp->CallAfter([self, outcome] {
                if (CLoginDlg *dlg = self->get())
                    dlg->OnLoginLogDone(outcome);
            });
    });
}

void CLoginDlg::OnLoginLogDone(const LoginLogOutcome &outcome)
{
    if (outcome.reply)
        m_host.LoginLog_Response(*outcome.reply);
}

// --------------------------------------------------- the main window's calls

void CLoginDlg::ShowLoginWindow(bool putPasswordBack)
{
    const wxRect screen = wxDisplay().GetGeometry(); // the primary screen
    SetSize(screen.x + (screen.width - kWidth) / 2, screen.y + (screen.height - kHeight) / 2, kWidth, kHeight);
    if (putPasswordBack)
        RestorePasswordBox();
    // A box or the password-change window open meanwhile stays above.
    ShowAndRaise(this);
}

void CLoginDlg::SetMiniMode(bool miniMode)
{
    m_bMiniMode = miniMode;
    m_checkMiniMode->SetValue(miniMode);
}

void CLoginDlg::ForgetPassword()
{
    m_strUserPassword.clear();
    ClearPasswordBox();
}

void CLoginDlg::ClearPasswordBox()
{
    m_editPassword->SetText({});
}

void CLoginDlg::RestorePasswordBox()
{
    m_editPassword->SetText(m_strUserPassword);
}

void CLoginDlg::ShowNotice(const std::string &text)
{
    m_staticNotice->SetLabel(Wx(text));
    m_staticNotice->SetToolTip(text.empty() ? wxString() : Wx(text));
    m_staticNotice->Show(!text.empty());
}

std::string CLoginDlg::GetNotice() const
{
    return m_staticNotice->IsShown() ? m_staticNotice->GetLabel().utf8_string() : std::string();
}

// ---------------------------------------------------------- other buttons

void CLoginDlg::OnButton(wxCommandEvent &event)
{
    switch (event.GetId()) {
    case IDC_BTN_LOGIN:
        OnBnClicked_btnLogin();
        break;
    case IDC_BTN_CLOSE:
        OnBnClicked_btnClose();
        break;
    case IDC_BTN_JOIN:
        OnBnClicked_btnJoin();
        break;
    case IDC_BTN_FIND_PASSWORD:
        OnBnClicked_btnFindPassword();
        break;
    case IDC_BTN_LINE_JOIN:
        OnBnClicked_btnLineJoin();
        break;
    case IDC_BTN_HELP:
        OnBnClicked_btnHelp();
        break;
    default:
        event.Skip();
    }
}

void CLoginDlg::OnBnClicked_btnClose()
{
    // The close box of the login window ends the program.
    m_host.PostMessage(UM_PROGRAM_EXIT, 0, 0);
    Hide();
}

void CLoginDlg::OnBnClicked_btnJoin()
{
    m_host.GetService().Tellane_UserJoinEx(1);
}

void CLoginDlg::OnBnClicked_btnFindPassword()
{
    m_host.GetService().Tellane_FindPasswdEx(1);
}

void CLoginDlg::OnBnClicked_btnLineJoin()
{
    // The control's window must be able to come in front of this one.
    Raise();
    m_host.GetService().Tellane_LineJoin(m_strAuthKey);
}

void CLoginDlg::OnBnClicked_btnHelp()
{
    // The login help page opens in the browser; only web addresses are
    // handed to it.
    const std::string url = m_host.GetLoginHelpUrl();
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0)
        wxLaunchDefaultBrowser(Wx(url));
    else
        m_host.GetLog().Write("CLoginDlg::OnBnClicked_btnHelp() 도움말 주소 없음.");
}

void CLoginDlg::OnBnClicked_checkMiniMode()
{
    if (StoreMiniMode(m_host.GetDB(), m_checkMiniMode->GetValue()) != 0)
        m_host.GetLog().Write("CLoginDlg::OnBnClicked_checkMiniMode() MINI_MODE 저장 실패.");
}

// ------------------------------------------------------- window handling

void CLoginDlg::OnTimer(wxTimerEvent &event)
{
    switch (event.GetId()) {
    case TIMER_AUTO_LOGIN:
        // What was posted before this timer ran goes first, as the desktop
        // orders a window's messages before its timers: the start's request
        // to show this window must not come after the login has hidden it.
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        OnBnClicked_btnLogin();
        break;
    case TIMER_FIRST_SHOW:
        // A box raised before the first showing (the log's) stays above.
        ShowAndRaise(this);
        break;
    default:
        event.Skip();
    }
}

bool CLoginDlg::Show(bool show)
{
    const bool changed = wxDialog::Show(show);
    if (!show) {
        m_background.Release();
        ReleaseHoverButtonPictures(*this);
    }
    return changed;
}

void CLoginDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (const wxBitmap &background = m_background.Get(); background.IsOk()) {
        dc.SetBackground(wxBrush(kVersionBack));
        dc.Clear();
        dc.DrawBitmap(background, 0, 0, true);
        return;
    }
    // Without the skin: the frame colour with a white body, so the window
    // stays usable.
    dc.SetBackground(wxBrush(kVersionBack));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(8, 30, size.x - 16, 202);
}

void CLoginDlg::OnSize(wxSizeEvent &event)
{
    event.Skip();
    const wxSize size = event.GetSize();
    if (size.x >= 1 && size.y >= 1)
        LayoutControls();
}

void CLoginDlg::OnBodyLeftDown(wxMouseEvent &event)
{
    // The window has no caption: it is dragged by its body.
    m_dragOffset = event.GetPosition();
    m_capture.Capture();
}

void CLoginDlg::OnBodyMotion(wxMouseEvent &event)
{
    if (m_capture.IsHeld() && event.Dragging() && event.LeftIsDown())
        Move(ClientToScreen(event.GetPosition()) - m_dragOffset);
}

void CLoginDlg::OnBodyLeftUp(wxMouseEvent &)
{
    m_capture.Release();
}

void CLoginDlg::OnCharHook(wxKeyEvent &event)
{
    // Escape does nothing in this window.
    if (event.GetKeyCode() == WXK_ESCAPE)
        return;
    event.Skip();
}

void CLoginDlg::OnClose(wxCloseEvent &event)
{
    // The system's close (Alt+F4) only hides the window; its "X" button ends
    // the program instead.
    if (event.CanVeto()) {
        event.Veto();
        Hide();
        return;
    }
    event.Skip();
}
