/*
 * Serves the conversation window with what it needs from the main window: sender lines, sending,
 * message retrieval, notices, addresses and the database. Most calls go straight to the main
 * window or one of its service's parts and return the result unchanged. The message-history page
 * is used in two places, to reload it after a download and to read its line filter.
 */
#include "CMainSmsChatHost.h"

#include "CHalvickDlg.h"
#include "CMessageBox.h"
#include "CSmsChatDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "CTellaneService.h"
#include "MainMyLmsMsgStore.h"
#include "MainSmsLogPage.h"
#include "UserDataFolder.h"
#include "web_addresses.h"
#include "app_titles.h"

CQDBManager &CMainSmsChatHost::ChatDB()
{
    return m_dlg.GetDB();
}

CDailyLog &CMainSmsChatHost::ChatLog()
{
    return m_dlg.GetLog();
}

std::vector<ChatSenderLine> CMainSmsChatHost::ChatSenderLines()
{
    std::vector<ChatSenderLine> lines;
    // The strHVPhone number goes first here, while DialPad_Lines puts strUserPhone first; both are
    // strings, so a mix-up would not show at compile time. A line may send only when
    // nPermitSmsSend is exactly 1; 0 or 2 gives false.
    for (const auto &line : m_dlg.GetService().GetUserPhoneList().m_listData)
        lines.push_back({line->strHVPhone, line->strUserPhone, line->nPermitSmsSend == 1});
    return lines;
}

int CMainSmsChatHost::ChatSmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                  const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                                  int &nSentCount)
{
    // nSentCount is the caller's own variable, passed through by reference, and the return value
    // is handed back untouched; the two other send methods do the same.
    return m_dlg.GetService().SmsSend().SmsSend(strCallerPhone, strMsg, listCallee, strReplyPhone, nSentCount);
}

int CMainSmsChatHost::ChatLmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                  const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                                  int &nSentCount)
{
    return m_dlg.GetService().SmsSend().LmsSend(strCallerPhone, strMsg, listCallee, strReplyPhone, nSentCount);
}

int CMainSmsChatHost::ChatMmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                  const std::vector<std::string> &listCallee,
                                  const std::vector<std::string> &listFile, const std::string &strReplyPhone,
                                  int &nSentCount)
{
    return m_dlg.GetService().SmsSend().MmsSend(strCallerPhone, strMsg, listCallee, listFile, strReplyPhone,
                                                nSentCount);
}

int CMainSmsChatHost::ChatGetSmsList(int nSmsKind, int nStartIdx, int nCount, CSmsLogTbDataList &list)
{
    // The kind is narrowed to 16 bits, so it must fit an int16_t: 65537 would arrive as 1.
    return m_dlg.GetService().SmsRetrieval().Tellane_GetSmsList(static_cast<int16_t>(nSmsKind), nStartIdx, nCount,
                                                                 list);
}

void CMainSmsChatHost::ChatGetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list)
{
    m_dlg.GetService().BlockReserve().Tellane_GetMmsData(llSmsLogNo, list);
}

void CMainSmsChatHost::ChatDownloadSent(int nCount)
{
    // The download is called before the reload, so that the page is read again after it and not
    // before.
    m_dlg.GetService().CallLog().Download_SmsLog(2, nCount);
    ReloadSmsLogPage(true);
}

std::string CMainSmsChatHost::ChatHistoryLineFilter()
{
    // The line the message-history list is filtered by; every line while
    // that page does not exist.
    CSmsLogMngDlg *page = FindSmsLogPage();
    return page ? page->View().GetSelectedUserPhone() : std::string();
}

void CMainSmsChatHost::ChatShowUserMsg(const std::string &text, int width, int height, int milliseconds)
{
    m_dlg.ShowUserMsg(text, width, height, milliseconds);
}

void CMainSmsChatHost::ChatMessageBox(const std::string &text, bool bExclamation)
{
    wxWindow *owner = m_dlg.SmsChatWindow();
    // The open conversation window owns the box, so the box stays in front of it and blocks it;
    // without one the main window names the parent.
    CMessageBox box(owner ? owner : m_dlg.MessageBoxParent(), text, kProductTitle,
                    wxOK | wxSTAY_ON_TOP | (bExclamation ? wxICON_EXCLAMATION : wxICON_INFORMATION));
    // Returns only when the user has closed the box, so the caller waits here.
    box.ShowModal();
}

std::string CMainSmsChatHost::ChatUserDataFolder()
{
    // Only puts the path together: the folder is not created here, and the result gets no slash at
    // its end.
    return DefaultUserDataHome() + "/" + std::string(kUserFolderName);
}

void CMainSmsChatHost::ChatClosed()
{
    m_dlg.ClearSmsChatDlg();
}

std::string CMainSmsChatHost::ChatUserID()
{
    // The ID comes from the login side of the main window, not from the database's GetUserID(),
    // which the dial pad's stored caller is read with.
    return m_dlg.LoginDlg_GetUserID();
}

std::string CMainSmsChatHost::ChatEmoticonUrl()
{
    return m_dlg.StartValues().servers.UrlEmoticon();
}

std::string CMainSmsChatHost::ChatServerAuthority()
{
    const CServerAddresses &servers = m_dlg.StartValues().servers;
    return ServerAuthority(servers.Host(), servers.Port());
}

IMyLmsMsgStore *CMainSmsChatHost::ChatMyLmsMsgStore()
{
    // m_myLmsMsgs belongs to this host, so treat the returned pointer as valid no longer than the
    // host lives.
    return MainMyLmsMsgStore(m_dlg, m_myLmsMsgs);
}
