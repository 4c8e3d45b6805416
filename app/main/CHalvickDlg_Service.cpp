// What the facade (IServiceUi), the options record (IUserOptHost) and the
// login window (ILoginHost) ask of the main window.
#include "CHalvickDlg.h"
#include "CAddressbookMngDlg.h"
#include "CMainAreaDlg.h"
#include "CCallLogViewDlg.h"
#include "CCallMemoViewDlg.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MainSmsLogPage.h"

#include "CMainCtcViews.h"
#include "CMainDialPadHost.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "CPhoneDeviceDlg.h"

#include "CHoverButton.h"
#include "CLoginDlg.h"
#include "CPostedMessageEvent.h"
#include "CProgressDlg.h"
#include "CTellaneService.h"
#include "CTellaneSim.h"
#include "CToastDlg.h"
#include "CTrayIconHelper.h"
#include "LoginLogReply.h"
#include "MainWindowIds.h"
#include "MessageBoxes.h"
#include "SavedLogin.h"
#include "ServiceUiIds.h"
#include "TrayIconState.h"
#include "daily_log.h"
#include "skin_bitmap.h"

#include <wx/stattext.h>

wxWindow *CHalvickDlg::MessageBoxParent()
{
    // A box that follows a logout (the forced one) comes while the login
    // window is about to show: it belongs above that window, not above this
    // one, which is about to hide.
    if (m_pLoginDlg != nullptr && (m_pLoginDlg->IsShown() || !IsLogined()))
        return m_pLoginDlg;
    return this;
}

IServiceUi::MsgBoxAnswer CHalvickDlg::MessageBox(const std::string &text, const std::string &caption,
                                                 IServiceUi::MsgBoxKind kind)
{
    // Kinds not named in this chain get the information icon and an OK button.
    const long style = kind == IServiceUi::MsgBoxKind::QuestionYesNo ? (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION)
                       : kind == IServiceUi::MsgBoxKind::Error       ? (wxOK | wxICON_ERROR)
                       : kind == IServiceUi::MsgBoxKind::QuestionOk  ? (wxOK | wxICON_QUESTION)
                                                                     : (wxOK | wxICON_INFORMATION);
    const int answer = ShowMessageBox(MessageBoxParent(), text, caption, style);
    // A box with a single button counts as Ok however it was closed.
    if (kind != IServiceUi::MsgBoxKind::QuestionYesNo)
        return IServiceUi::MsgBoxAnswer::Ok;
    // Closing the question without a choice counts as No.
    return answer == wxID_YES ? IServiceUi::MsgBoxAnswer::Yes : IServiceUi::MsgBoxAnswer::No;
}

void CHalvickDlg::MessageBox(const std::string &text, ILoginHost::MsgBoxKind kind)
{
    ShowMessageBox(MessageBoxParent(), text, kProductTitle,
                   wxOK | (kind == ILoginHost::MsgBoxKind::Error ? wxICON_ERROR : wxICON_INFORMATION));
}

void CHalvickDlg::ShowUserMsg(const std::string &text, int width, int height, int milliseconds)
{
    // A negative time is raised to 0 before the cast; as unsigned, -1 would become 4294967295
    // milliseconds.
    ShowToast(this, text, width, height, static_cast<unsigned>(std::max(milliseconds, 0)));
}

void CHalvickDlg::SetTimer(int timerId, int milliseconds)
{
    // Each ID has one timer, made at its first use and kept in the map. The brackets put in an
    // empty entry for a new ID, which the next lines fill. A period below 1 is started as 1.
    auto &timer = m_timers[timerId];
    if (!timer)
        timer = std::make_unique<wxTimer>(this, timerId);
    // Starting a running one-shot timer restarts it with the new period.
    timer->StartOnce(std::max(milliseconds, 1));
}

void CHalvickDlg::KillTimer(int timerId)
{
    const auto it = m_timers.find(timerId);
    // The timer is stopped but stays in the map for the next SetTimer(). Stopping an ID that was
    // never started does nothing.
    if (it != m_timers.end())
        it->second->Stop();
}

// Puts the message in this window's queue for OnPostedMessage() and returns at once, so callers
// cannot count on its effect in their next line.
void CHalvickDlg::PostMessage(int message, intptr_t wParam, intptr_t lParam)
{
    PostWindowMessage(this, static_cast<unsigned>(message), wParam, lParam);
}

void CHalvickDlg::Progress_Begin(int total, const std::string &text, int position)
{
    if (!m_pProgressDlg)
        return;
    m_pProgressDlg->Begin();
    m_pProgressDlg->SetTotal(total);
    m_pProgressDlg->SetText(text);
    m_pProgressDlg->SetPos(position, true);
    // Polled last, when the total, the text and the position are set, so the window does not
    // appear with the values of an earlier run.
    m_pProgressDlg->Poll();
}

void CHalvickDlg::Progress_End()
{
    if (m_pProgressDlg)
        m_pProgressDlg->EndProgress();
}

void CHalvickDlg::Logout_ResetUserSession()
{
    // The dial pad forgets the number; the announcement goes with the login.
    if (CPhoneDeviceDlg *pad = DialPadOf(*this))
        pad->ClearDialNumber("");
    // The compose panel keeps nothing of the user who leaves.
    if (CSmsDeviceDlg *panel = MadeSmsDeviceOf(*this)) {
        // The edit of a reserved message is ended before the fields are emptied, so that the
        // clearing does not count as part of that edit.
        if (panel->IsReserveEditMode())
            panel->EndReserveEditMode();
        panel->SetSmsMsg("");
        panel->ClearRecipients();
        panel->ClearAttachments(true);
        panel->CloseChildWindows();
    }
    m_pCtcViews->DestroyWindows();
    // This is the part that Logout() calls by itself; it comes last here, after the panels and
    // windows of the user have been cleared.
    Logout_ResetUserState();
}

void CHalvickDlg::TrayIcon_Update()
{
    if (!m_pTrayIcon)
        return;
    // Icon and identifier both follow the state the service reports now.
    const TrayIconState tray = TrayIconForLoginState(IsLogined());
    // The old icon is removed before the new one is added, so two do not stand side by side.
    // Callers must change the login state first and then call this.
    m_pTrayIcon->RemoveIcon();
    m_pTrayIcon->AddIcon(tray.strTip, LoadSkinIcon(tray.nIconId), tray.nIconId);
}

void CHalvickDlg::SetConnectStatusButton(int bitmapId, const std::string &tooltip)
{
    if (!m_pBtnConnectStatus)
        return;
    m_pBtnConnectStatus->LoadBitmap(static_cast<unsigned>(bitmapId));
    m_pBtnConnectStatus->SetToolTipText(tooltip, true);
    m_pBtnConnectStatus->Refresh();
}

void CHalvickDlg::SetUserPhoneStatusText(const std::string &text)
{
    if (m_pStatusText)
        m_pStatusText->SetLabelText(wxString::FromUTF8(text));
}

void CHalvickDlg::UserPhoneList_Changed()
{
    // The dial pad and the compose panel read the lines again (the sender
    // line, the signatures and the recent numbers with them).
    WriteLog("CHalvickDlg::UserPhoneList_Changed() 회선 %d개.", m_pService->GetUserPhoneList().GetCount());
    if (CPhoneDeviceDlg *pad = DialPadOf(*this))
        pad->CallerPhone_Init();
    // A compose panel made later reads them as it is made.
    if (CSmsDeviceDlg *panel = MadeSmsDeviceOf(*this)) {
        panel->SmsTailMsgList_Init();
        panel->SmsReuseCalleeList_Init();
        panel->ReplyPhone_Init();
    }
}

// Refreshes the pages whose data was read again. Several kinds may be set at once, so the tests
// stand side by side and are not alternatives. A page that cannot be found is passed over.
void CHalvickDlg::SessionDataReadAgain(unsigned readKinds)
{
    WriteLog("CHalvickDlg::SessionDataReadAgain() readKinds=%u", readKinds);
    // Tests one bit: with readKinds 5, a gap of value 4 gives 5 & 4 = 4 and counts, while one of
    // value 2 gives 0.
    const auto has = [readKinds](SessionGap gap) { return (readKinds & static_cast<unsigned>(gap)) != 0; };
    // The tree shows the shared and company roots only with the rights.
    if (has(SessionGap::Rights) || has(SessionGap::PersonalBook))
        if (CAddressbookMngDlg *page = AddressbookPage())
            page->Addressbook_Reload(false);
    // Call memos refresh this page as well as their own below, and deletes that were cut short
    // refresh both the call log and the SMS log.
    if (has(SessionGap::CallHistoryAll) || has(SessionGap::CallHistoryAbsent) || has(SessionGap::CallMemos) ||
        has(SessionGap::MadeCalls) || has(SessionGap::CallsSinceAbruptEnd) || has(SessionGap::DeletesCutShort))
        if (CCallLogMngDlg *page = FindCallLogPage())
            page->View().ReloadData(false);
    if (has(SessionGap::CallMemos))
        if (CCallMemoMngDlg *page = FindCallMemoPage())
            page->View().ReloadData();
    if (has(SessionGap::SmsHistoryAll) || has(SessionGap::SmsHistoryAbsent) || has(SessionGap::SentMessages) ||
        has(SessionGap::MessagesSinceAbruptEnd) || has(SessionGap::ReceivedMessages) ||
        has(SessionGap::DeletesCutShort))
        ReloadSmsLogPage(false);
}

void CHalvickDlg::Addressbook_CloseEntryWindows()
{
    if (CAddressbookMngDlg *page = AddressbookPage())
        page->HideAllPopups();
}

// The address book is looked for as page 0 of the main area. If the order of the pages changes,
// the cast gives null and callers quietly skip their work.
CAddressbookMngDlg *CHalvickDlg::AddressbookPage()
{
    return m_pMainArea ? dynamic_cast<CAddressbookMngDlg *>(m_pMainArea->Page(0)) : nullptr;
}

// The result is the key under which the user's settings are read and stored. It is empty without a
// login window, so callers that store something need that window to exist.
std::string CHalvickDlg::LoginDlg_GetUserID()
{
    return m_pLoginDlg ? m_pLoginDlg->GetUserID() : std::string();
}

void CHalvickDlg::LoginDlg_ClearPassword()
{
    // Calls ForgetPassword(), while the function of the same name in CUserOptHost calls
    // ClearPasswordBox() and has a restoring partner. The two cannot stand in for each other.
    if (m_pLoginDlg)
        m_pLoginDlg->ForgetPassword();
}

void CHalvickDlg::LoginDlg_ShowNotice(const std::string &text)
{
    if (m_pLoginDlg)
        m_pLoginDlg->ShowNotice(text);
}

void CHalvickDlg::CUserOptHost::LoginDlg_ClearPassword()
{
    if (m_dlg.m_pLoginDlg)
        m_dlg.m_pLoginDlg->ClearPasswordBox();
}

void CHalvickDlg::CUserOptHost::LoginDlg_RestorePassword()
{
    if (m_dlg.m_pLoginDlg)
        m_dlg.m_pLoginDlg->RestorePasswordBox();
}

void CHalvickDlg::CUserOptHost::GetEncryptedPassword(std::string &out)
{
    // The leading :: is needed: without it the name would find this member function and not the
    // free one. Without a login window the result is empty.
    out = m_dlg.m_pLoginDlg ? ::GetEncryptedPassword(m_dlg.GetInstallKeyPath(), m_dlg.m_pLoginDlg->GetUserPassword())
                            : std::string();
}

int32_t CHalvickDlg::Tellane_GetLastResult()
{
    return m_pTellane->GetLastResult();
}

std::string CHalvickDlg::GetVersionServerAddress()
{
    // Joins host and port with a colon, so "host" and 8080 give "host:8080".
    return m_values.servers.Host() + ":" + std::to_string(m_values.servers.Port());
}

void CHalvickDlg::LoginLog_Response(const LoginLogReply &reply)
{
    // The list is replaced as a whole, so an empty reply clears the earlier notices and posts
    // nothing. It has to be stored before the message, whose handler reads it later.
    m_listLoginNotice = reply.notices;
    if (!m_listLoginNotice.empty())
        PostMessage(UM_SHOW_CLIENTNOTI, 1, 0);
    WriteLog("CHalvickDlg::LoginLog_Response() end.");
}
