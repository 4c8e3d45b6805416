// The login window: a modeless, borderless, skinned dialog that the main
// window creates once and shows or hides as the login state changes. It
// checks what the user typed, calls the facade's login, answers each result
// (log in again after pushing out another PC's login, run the password-change
// window, keep or clear the password box), logs in again by itself on the
// main window's automatic re-login, and sends the login log after each
// completed login. It bears the main window's title, so a search by title
// finds either window.
//
// The main window reaches it through the public operations below; the window
// reaches the main window only through ILoginHost.
#pragma once

#include "CMouseCapture.h"
#include "ILoginHost.h"
#include "LoginLogSender.h"
#include "SavedLogin.h"
#include "shown_skin_picture.h"
#include "skin_fonts.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

class CHoverButton;
class Q_Edit;
class wxCheckBox;
class wxStaticText;

class CLoginDlg : public wxDialog {
public:
    // Control ids of the designed template.
    enum : int {
        IDC_BTN_LINE_JOIN = 1011,
        IDC_BTN_CLOSE = 1012,
        IDC_EDIT_USERID = 1013,
        IDC_BTN_LOGIN = 1014,
        IDC_EDIT_PASSWORD = 1015,
        IDC_BTN_JOIN = 1016,
        IDC_BTN_FIND_PASSWORD = 1017,
        IDC_BTN_HELP = 1018,
        IDC_CHECK_MINIMODE = 1020,
        IDC_STATIC_VERSION = 1290,
        // This platform's own: a notice line below the buttons.
        IDC_STATIC_NOTICE = 1291,
    };
    // Window timers: the automatic login, and the first showing.
    static constexpr int TIMER_AUTO_LOGIN = 1;
    static constexpr int TIMER_FIRST_SHOW = 24;
    // The size the main window shows the window at.
    static constexpr int kWidth = 328;
    static constexpr int kHeight = 260;

    // The fonts the window asks the toolkit for as it first shows, with what
    // it shows in them: for a warm-up before the window is made.
    static std::vector<ToolkitFontUse> FirstShowFonts();

    // parent: the main window may pass null (the window then has its own
    // taskbar entry). saved: the identifier, password and flags the main
    // window read for it (LoadSavedLogin). The host outlives the window.
    CLoginDlg(wxWindow *parent, ILoginHost &host, const SavedLogin &saved);
    ~CLoginDlg() override;
    // Hidden for the whole session after a login: its pictures go with it
    // and are decoded again when it shows.
    bool Show(bool show = true) override;
    // Whether the window holds its background picture decoded.
    bool HoldsBackgroundPicture() const { return m_background.IsHeld(); }

    // The login road: reads the boxes, checks them, calls the facade and
    // answers its result. Also run by Enter, the automatic login and a
    // queued click of the login button.
    void OnBnClicked_btnLogin();
    // The automatic re-login (the main window's TIMER_AUTO_RELOGIN): the
    // identifier and password of the last attempt, the boxes unread.
    void Relogin();
    // Sends the login log on a worker thread; its notices reach
    // ILoginHost::LoginLog_Response on the main thread while this window
    // lives. Called by the post-login loading once per completed login.
    void StartNotiLoginLog();

    // UM_SHOW_LOGIN_DLG: the window at the centre of the primary screen at
    // its designed size, raised and shown; putPasswordBack puts the
    // remembered password into the password box.
    void ShowLoginWindow(bool putPasswordBack);

    // The identifier of the last attempt (trimmed): the logged-in user.
    const std::string &GetUserID() const { return m_strUserID; }
    // The password of the last attempt (for the saved-password settings).
    const std::string &GetUserPassword() const { return m_strUserPassword; }
    bool IsAutoLogin() const { return m_bAutoLogin; }
    bool IsRelogin() const { return m_bRelogin; }
    bool IsMiniMode() const { return m_bMiniMode; }
    // The main window's mini-mode and normal-mode commands.
    void SetMiniMode(bool miniMode);

    // The facade's "password changed elsewhere": box and remembered password
    // emptied.
    void ForgetPassword();
    // The options record's switch of the saved password: only the box,
    // emptied or given the remembered password back.
    void ClearPasswordBox();
    void RestorePasswordBox();

    // A notice for the user inside the window (a login that was not
    // completed), kept until the next login attempt.
    void ShowNotice(const std::string &text);
    std::string GetNotice() const;

    // Login-log jobs still running (tests).
    int LoginLogRunning() const { return m_loginLog.Running(); }

private:
    void CreateControls();
    void LayoutControls();
    void BindHandlers();
    // Tellane_Login with the remembered identifier and password, then the
    // result's follow-up; bRelogin chooses the password-change variant.
    void RunLogin(bool bRelogin);
    bool LoginBusy();
    void RunPasswordChange(bool bRelogin);
    void EnableLoginButton(bool enable);
    void QueueLoginClick();
    void OnLoginLogDone(const LoginLogOutcome &outcome);

    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnBodyLeftDown(wxMouseEvent &event);
    void OnBodyMotion(wxMouseEvent &event);
    void OnBodyLeftUp(wxMouseEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnTimer(wxTimerEvent &event);
    void OnButton(wxCommandEvent &event);
    void OnBnClicked_btnClose();
    void OnBnClicked_btnJoin();
    void OnBnClicked_btnFindPassword();
    void OnBnClicked_btnLineJoin();
    void OnBnClicked_btnHelp();
    void OnBnClicked_checkMiniMode();

    ILoginHost &m_host;
    // The key every login and the line subscription pass.
    std::string m_strAuthKey;
    std::string m_strUserID;
    std::string m_strUserPassword;
    bool m_bAutoLogin = false;
    bool m_bMiniMode = false;
    bool m_bRelogin = false;
    // A login request (with its message boxes and the password-change
    // window) is under way: a second one from a timer or a queued click
    // waits for its end instead of nesting inside it.
    bool m_bLoginRunning = false;

    // Child windows, owned by the window.
    CHoverButton *m_btnLogin = nullptr;
    Q_Edit *m_editUserID = nullptr;
    Q_Edit *m_editPassword = nullptr;
    wxCheckBox *m_checkMiniMode = nullptr;
    wxStaticText *m_staticVersion = nullptr;
    wxStaticText *m_staticNotice = nullptr;
    CShownSkinPicture m_background;

    wxTimer m_timerAutoLogin;
    wxTimer m_timerFirstShow;
    // Where the body was grabbed for a drag, relative to the window.
    wxPoint m_dragOffset;
    // Held while the body moves the window.
    CMouseCapture m_capture{this};

    // Last member: its destructor stops and waits for the login-log jobs
    // before anything they may call back into goes.
    CLoginLogSender m_loginLog;
};
