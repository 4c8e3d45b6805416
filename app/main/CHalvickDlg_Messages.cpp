// The main window's posted messages, commands, copy-data and tray menu.
#include "CHalvickDlg.h"

#include "CProgramUserHelpDlg.h"
#include "ClientNotice.h"

#include "CDeviceAreaDlg.h"
#include "CLoginDlg.h"
#include "CMainAreaDlg.h"
#include "CMiniModeDlg.h"
#include "CMainAreaPage.h"
#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "CPostedMessageEvent.h"
#include "CTellaneService.h"
#include "CTrayIconHelper.h"
#include "MainWindowIds.h"
#include "MessageBoxes.h"
#include "ModalWindows.h"
#include "ServiceUiIds.h"
#include "TeamChangeNotice.h"
#include "TrayMenuState.h"
#include "daily_log.h"

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/utils.h>

// A memo number posted in wParam is a 64-bit record number; the message must
// carry it whole.
static_assert(sizeof(intptr_t) >= sizeof(int64_t));

namespace {

// The operator's sign-up page.
constexpr const char kSignupPageUrl[] = "https://www.hvnuribell.co.kr/join";
// The address book a team change replaces.
constexpr int kSharedBook = 2;

} // namespace

// These messages arrive through PostMessage, so a handler here runs after the code that posted it
// has returned. It must therefore test again for windows that may have gone meanwhile. No case
// reads lParam, and an unknown message is dropped.
void CHalvickDlg::OnPostedMessage(CPostedMessageEvent &event)
{
    switch (static_cast<int>(event.GetMessage())) {
    case UM_SHOW_LOGIN_DLG:
        OnShowLoginDlg(event.GetWParam());
        break;
    case UM_PROGRAM_EXIT:
        EndProgram();
        break;
    case UM_USERTEAM_CHANGED:
        OnUserTeam_Changed();
        break;
    case UM_SETFOCUS_QLISTPAGE:
        OnSetFocus_QListPageDlg_Checking();
        break;
    case UM_SHOW_DEVICE_AREA:
        OnShowDeviceArea(event.GetWParam());
        break;
    case UM_CALLMEMO_DELETE:
        // The memo number travels whole: wParam holds 64 bits here.
        m_pService->CallLog().CallMemoDel(static_cast<int64_t>(event.GetWParam()));
        break;
    case UM_SHOW_CLIENTNOTI:
        OnShowClientNoti(event.GetWParam());
        break;
    default:
        break;
    }
}

void CHalvickDlg::OnShowLoginDlg(intptr_t wParam)
{
    // The message may have been posted before the window began to end, so both conditions are
    // tested on arrival and not where it was posted.
    if (m_bDestroyed || !m_pLoginDlg)
        return;
    Hide();
    // A wParam of 1 passes true and other values pass false; Logout() posts 0.
    m_pLoginDlg->ShowLoginWindow(wParam == 1);
    // The flag is set before the popup text is looked at. The first showing of the login window
    // thus uses up the one chance, and a showing after a logout does not start the timer again,
    // even if the text was empty the first time.
    if (!m_bStartupNoticeScheduled) {
        m_bStartupNoticeScheduled = true;
        if (!m_values.tokens.strPopups.empty())
            SetTimer(TIMER_SHOW_CLIENTNOTI, 200);
    }
}

void CHalvickDlg::OnShowClientNoti(intptr_t wParam)
{
    // 1 shows the notices that LoginLog_Response() stored, 0 those in the popup text of the login
    // values. Other numbers show nothing.
    if (wParam == 1) {
        std::vector<CClientNotiPopup> list;
        for (const LoginNotice &notice : m_listLoginNotice) {
            WriteLog("CHalvickDlg::OnShowClientNoti() strNotiId=%s, nSeq=%d, sizeWindow=%dx%d, strUrl=%s",
                     notice.strNotiId.c_str(), notice.nResetSeq, notice.nWidth, notice.nHeight, notice.strUrl.c_str());
            CClientNotiPopup item;
            item.m_strNotiId = notice.strNotiId;
            // The sequence number becomes text because Popup_ClientNoti() builds the name of the
            // stored "do not show again" time from text: 3 becomes "3".
            item.m_strSeq = std::to_string(notice.nResetSeq);
            item.m_strUrl = notice.strUrl;
            item.m_nWidth = notice.nWidth;
            item.m_nHeight = notice.nHeight;
            list.push_back(item);
        }
        Popup_ClientNoti(list);
    } else if (wParam == 0) {
        WriteLog("CHalvickDlg::OnShowClientNoti() strPopups=%s", m_values.tokens.strPopups.c_str());
        Popup_ClientNoti(ParseNotiPopupList(m_values.tokens.strPopups));
    }
}

// The name comes from the service's environment, the team from the settings stored under the
// user's ID. The team must be stored there before the message is handled, or the notice shows the
// old one.
void CHalvickDlg::OnUserTeam_Changed()
{
    const std::string strName = m_pService->Tellane_GetEnv("AUTH", "NAME");
    WriteLog("CHalvickDlg::OnUserTeam_Changed() Tellane_GetEnv(AUTH, NAME)=%s", strName.c_str());
    const std::string strUserID = LoginDlg_GetUserID();
    // Starts at 0 so that the log and the notice have a defined value if the settings hold no team
    // code.
    int64_t llTeamCode = 0;
    std::string strTeamName;
    m_QDBManager.SysConfig_GetInt64(strUserID, "USER", "TEAM_CODE", &llTeamCode);
    m_QDBManager.SysConfig_Get(strUserID, "USER", "TEAM_NAME", strTeamName);
    WriteLog("CHalvick::OnUserTeam_Changed() llTeamCode=%lld, strTeamName=%s", static_cast<long long>(llTeamCode),
             strTeamName.c_str());
    // The call returns when the user has closed the box, so the address book is read again after
    // that and not behind it.
    ShowMessageBox(this, TeamChangeNoticeText(strName, strTeamName, llTeamCode), kProductTitle,
                   wxOK | wxICON_INFORMATION);
    // The box promised it: the new team's shared book, without a question.
    m_pService->Addressbook().Tellane_ReSyncAddress(kSharedBook, false);
}

void CHalvickDlg::OnBnClicked_btnExit(wxCommandEvent &)
{
    WriteLog("CHalvickDlg::OnBnClicked_btnExit()");
    // The exit button hides the window and leaves the program and the login running. Ending goes
    // through OnMenu_Try_Exit() or Escape.
    HideMainWindow();
}

void CHalvickDlg::OnBnClicked_btnMinimize(wxCommandEvent &)
{
    Iconize(true);
}

void CHalvickDlg::OnBnClicked_btnLogout(wxCommandEvent &)
{
    const std::string question = StringFormat("'%s' 프로그램을 로그아웃하겠습니까?", kProductTitle);
    // No is the default button, and an answer other than Yes, such as a closed box, keeps the user
    // logged in.
    if (ShowMessageBox(MessageBoxParent(), question, kProductTitle, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) !=
        wxID_YES)
        return;
    Logout();
}

// Does the logout without a question, so the caller has to ask first. The order matters: the
// backup needs the user's data and login, which the later steps take away.
void CHalvickDlg::Logout()
{
    WriteLog("CHalvickDlg::OnBnClicked_btnLogout() UserDataServer_BackupProcess(FALSE, FALSE) 호출함.");
    UserDataServer_BackupProcess(false, false, false);
    // The request is marked before the logout call, so the service already knows that the logout
    // was asked for while it carries it out.
    m_pService->MarkLogoutRequest();
    m_pService->Tellane_Logout(true);
    Logout_ResetUserState();
    // Posted, not called: this window hides and the login window shows once the logout code has
    // returned.
    PostMessage(UM_SHOW_LOGIN_DLG, 0, 0);
    // The icon is chosen from IsLogined() at the moment of the call, so this has to stay behind
    // the logout.
    TrayIcon_Update();
}

void CHalvickDlg::OnBnClicked_btnMiniMode(wxCommandEvent &)
{
    WriteLog("CHalvickDlg::OnBnClicked_btnMiniMode()");
    ShowMiniMode();
}

void CHalvickDlg::OnSetFocus_QListPageDlg_Checking()
{
    WriteLog("CHalvickDlg::OnSetFocus_QListPageDlg_Checking() START.");
    if (!m_pMainArea)
        return;
    // A page that is not on the screen is left alone; the focus would otherwise go to a list the
    // user cannot see.
    if (CMainAreaPage *page = m_pMainArea->CurrentPage(); page && page->IsShownOnScreen())
        page->FocusListFirstRow();
}

void CHalvickDlg::OnBnClicked_btnOptions(wxCommandEvent &)
{
    WriteLog("CHalvickDlg::OnBnClicked_btnOptions()");
    Popup_ProgramUserOpt(1);
}

void CHalvickDlg::OnBnClicked_btnHelp(wxCommandEvent &)
{
    WriteLog("CHalvickDlg::OnBnClicked_btnHelp() %s", m_values.servers.UrlHelpMain().c_str());
    // The help window is made at first use and kept. Popup_Help() shares the same pointer, so
    // whichever runs first makes it and the other reuses it.
    if (!m_pProgramUserHelpDlg)
        m_pProgramUserHelpDlg = new CProgramUserHelpDlg(this, NoticeServerAuthority());
    m_pProgramUserHelpDlg->Navigate(m_values.servers.UrlHelpMain());
}

void CHalvickDlg::OnBnClicked_btnCustomerCenter(wxCommandEvent &)
{
    WriteLog("CHalvickDlg::OnBnClicked_btnCustomerCenter()");
    // The pad is emptied first, because appending would put the number behind digits already
    // typed.
    if (CPhoneDeviceDlg *pad = DialPadOf(*this)) {
        pad->ClearDialNumber("");
        pad->AppendDialNumber(kCustomerCenterNumber);
    }
    // With the area open in another mode than SMS nothing is posted and the panel stays as it is.
    if (!m_deviceArea.IsShown() || m_deviceArea.Mode() == kDevicePanelSms)
        CallAfter([this] {
            // Tested inside the lambda because it runs later, when the window may be ending.
            if (!m_bDestroyed && m_pDeviceArea)
                m_pDeviceArea->OnBnClicked_btnPhone();
        });
}

void CHalvickDlg::OnBnClicked_btnDevicePanel(wxCommandEvent &event)
{
    // Posted to the device area, which shows the panel and reports back.
    const bool phone = event.GetId() == IDC_BTN_DIALPAD;
    // The choice is copied into the lambda as a bool. The event is gone by the time the lambda
    // runs, so it must not be captured by reference.
    CallAfter([this, phone] {
        if (m_bDestroyed || !m_pDeviceArea)
            return;
        if (phone)
            m_pDeviceArea->OnBnClicked_btnPhone();
        else
            m_pDeviceArea->OnBnClicked_btnSms();
    });
}

void CHalvickDlg::OnTrayDoubleClick()
{
    ShowFromOutside();
}

void CHalvickDlg::OnTrayMenu(int id)
{
    switch (id) {
    case ID_TRAY_SIGNUP_PAGE:
        OnMenu_SignupPage();
        break;
    case ID_TRAY_NORMAL_MODE:
        OnMenu_NormalMode();
        break;
    case ID_TRAY_MINI_MODE: {
        // The button's handler does not look at its event, so a blank one is enough to share its
        // code with the menu.
        wxCommandEvent unused;
        OnBnClicked_btnMiniMode(unused);
        break;
    }
    case ID_TRAY_LOGOUT: {
        wxCommandEvent unused;
        OnBnClicked_btnLogout(unused);
        break;
    }
    case ID_TRAY_EXIT:
        OnMenu_Try_Exit();
        break;
    default:
        break;
    }
}

// Makes a new menu at each call, so its items match the login state of that moment. This class
// keeps no pointer to it; it passes to the caller.
wxMenu *CHalvickDlg::BuildTrayMenu()
{
    auto *menu = new wxMenu;
    menu->Append(ID_TRAY_SIGNUP_PAGE, wxString::FromUTF8("HV 누리벨 Plus 가입 홈페이지"));
    menu->AppendSeparator();
    menu->Append(ID_TRAY_NORMAL_MODE, wxString::FromUTF8("일반모드"));
    menu->Append(ID_TRAY_MINI_MODE, wxString::FromUTF8("미니모드"));
    menu->Append(ID_TRAY_LOGOUT, wxString::FromUTF8("로그아웃"));
    menu->AppendSeparator();
    menu->Append(ID_TRAY_EXIT, wxString::FromUTF8("종료"));
    const bool bLoggedIn = IsLogined();
    // An item added above needs its ID in this list too, or it stays enabled whatever the login
    // state is.
    for (const int id : {ID_TRAY_SIGNUP_PAGE, ID_TRAY_NORMAL_MODE, ID_TRAY_MINI_MODE, ID_TRAY_LOGOUT, ID_TRAY_EXIT})
        menu->Enable(id, IsTrayMenuItemEnabled(id, bLoggedIn));
    return menu;
}

void CHalvickDlg::OnMenu_NormalMode()
{
    // Restored before it is raised, since raising alone does not bring a minimized window back.
    if (IsIconized())
        Iconize(false);
    ShowAndRaise(this);
    // The focus is posted so that it is set after the window has been shown; the handler ignores a
    // page that is not yet visible.
    PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
    // Undoes what ShowMiniMode() did: the bar hides and the login window is told that mini mode is
    // off.
    if (m_pMiniModeDlg)
        m_pMiniModeDlg->Hide();
    if (m_pLoginDlg)
        m_pLoginDlg->SetMiniMode(false);
}

void CHalvickDlg::OnMenu_Try_Exit()
{
    const std::string question = StringFormat("'%s' 프로그램을 종료하겠습니까?", kProductTitle);
    if (ShowMessageBox(MessageBoxParent(), question, kProductTitle, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) !=
        wxID_YES)
        return;
    // The backup and the logout before the end take a while.
    StopTakingCopyData();
    WriteLog("CHalvickDlg::OnMenu_Try_Exit() UserDataServer_BackupProcess(FALSE, FALSE) 호출함.");
    // Same order as in Logout(): the backup runs while the user is still logged in, and
    // EndProgram() comes after both. No login window is posted, as the program ends.
    UserDataServer_BackupProcess(false, false, false);
    m_pService->MarkLogoutRequest();
    m_pService->Tellane_Logout(true);
    EndProgram();
}

void CHalvickDlg::OnMenu_SignupPage()
{
    wxLaunchDefaultBrowser(kSignupPageUrl);
}

void CHalvickDlg::OnCharHook(wxKeyEvent &event)
{
    // Escape is the dialog's Cancel: the program ends, without a question,
    // a backup or a logout. Only a key pressed in this window itself: a
    // window of its own over it that lets its keys through has no say in it.
    auto *from = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (event.GetKeyCode() == WXK_ESCAPE && from != nullptr && wxGetTopLevelParent(from) == this) {
        EndProgram();
        return;
    }
    // Without Skip() the key would stop here, and the controls in the window would get no typed
    // characters.
    event.Skip();
}
