/*
 * Answers the compose panel by passing each request on to the main window. The database, the log
 * and the start values come from the window itself, while sending, reservation edits and history
 * downloads go through the objects its service hands out. Return codes, sent counts and error
 * numbers travel back unchanged, so their meaning is settled there and not here. Boxes open with
 * the main window as parent. The two free functions at the end look the other way, from the main
 * window to its compose panel.
 */
#include "CMainSmsDeviceHost.h"

#include "CBlockReserveService.h"
#include "CCallLogService.h"
#include "CDeviceAreaDlg.h"
#include "CHalvickDlg.h"
#include "CSmsDeviceDlg.h"
#include "CSmsSendService.h"
#include "CTellaneService.h"
#include "MessageBoxes.h"
#include "MainMyLmsMsgStore.h"
#include "MainSmsLogPage.h"
#include "UserDataFolder.h"
#include "web_addresses.h"
#include "app_titles.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

// Gives the folder without a closing slash, which is why the callers' additions begin with one. An
// unknown home gives an empty string instead of a bare folder name.
std::string UserFolder()
{
    const std::string home = DefaultUserDataHome();
    return home.empty() ? std::string() : home + "/" + std::string(kUserFolderName);
}

} // namespace

CQDBManager &CMainSmsDeviceHost::SmsDevice_DB() { return m_host.GetDB(); }
CDailyLog &CMainSmsDeviceHost::SmsDevice_Log() { return m_host.GetLog(); }

// The panel receives a reference, so what GetUserPhoneList returns has to live on after this call.
const CUserPhone_Info_DataList &CMainSmsDeviceHost::SmsDevice_UserPhones()
{
    return m_host.GetService().GetUserPhoneList();
}

std::string CMainSmsDeviceHost::SmsDevice_SignatureEnv()
{
    return m_host.GetService().Tellane_GetEnv("CONF", "SMS_SIGN");
}

std::string CMainSmsDeviceHost::SmsDevice_MmsFolder() { return UserFolder() + "/MMS"; }
std::string CMainSmsDeviceHost::SmsDevice_MmsPasteFolder() { return UserFolder() + "/MMS_Paste"; }

int CMainSmsDeviceHost::SmsDevice_SmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                          const std::vector<std::string> &listCallee,
                                          const std::string &strReplyPhone, int &nSentCount)
{
    return m_host.GetService().SmsSend().SmsSend(strCallerPhone, strMsg, listCallee, strReplyPhone, nSentCount);
}

int CMainSmsDeviceHost::SmsDevice_LmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                          const std::vector<std::string> &listCallee,
                                          const std::string &strReplyPhone, int &nSentCount)
{
    return m_host.GetService().SmsSend().LmsSend(strCallerPhone, strMsg, listCallee, strReplyPhone, nSentCount);
}

int CMainSmsDeviceHost::SmsDevice_MmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                          const std::vector<std::string> &listCallee,
                                          const std::vector<std::string> &listFile,
                                          const std::string &strReplyPhone, int &nSentCount)
{
    return m_host.GetService().SmsSend().MmsSend(strCallerPhone, strMsg, listCallee, listFile, strReplyPhone,
                                                 nSentCount);
}

int CMainSmsDeviceHost::SmsDevice_ReserveSend(const std::string &strCallerPhone, const std::string &strMsg,
                                              const std::vector<std::string> &listCallee,
                                              const std::string &strReplyPhone,
                                              const std::string &strReserveDateTime, int &nSentCount)
{
    return m_host.GetService().SmsSend().SmsReserveSend(strCallerPhone, strMsg, listCallee, strReplyPhone,
                                                        strReserveDateTime, nSentCount);
}

// Type 1 edits the reservation as an SMS; every other value, 0 and 2 alike, takes the LMS call.
// Both calls get the same arguments, and pnError is handed on without being read here.
int CMainSmsDeviceHost::SmsDevice_EditReserve(int nReserveSmsType, const std::string &strCallerPhone, int64_t llNo,
                                              const std::string &strMsg, const std::string &strReserveDateTime,
                                              int *pnError)
{
    CBlockReserveService &reserve = m_host.GetService().BlockReserve();
    if (nReserveSmsType == 1)
        return reserve.Tellane_EditReserveSms(strCallerPhone, llNo, strMsg, strReserveDateTime, pnError);
    return reserve.Tellane_EditReserveLms(strCallerPhone, llNo, strMsg, strReserveDateTime, pnError);
}

void CMainSmsDeviceHost::SmsDevice_DownloadSmsLog(int nSmsKind, int nCount)
{
    m_host.GetService().CallLog().Download_SmsLog(nSmsKind, nCount);
}

// The busy pointer lasts until the function returns, because wxBusyCursor puts the former pointer
// back in its destructor.
void CMainSmsDeviceHost::SmsDevice_DownloadSmsLogAll(int nSmsKind)
{
    // The whole history comes again: seconds at the largest sizes.
    const wxBusyCursor busy;
    m_host.GetService().CallLog().Download_SmsLogAll(nSmsKind);
}

void CMainSmsDeviceHost::SmsDevice_ReloadSmsLog(bool bFocus)
{
    ReloadSmsLogPage(bFocus);
}

std::string CMainSmsDeviceHost::SmsDevice_EmoticonUrl()
{
    return m_host.StartValues().servers.UrlEmoticon();
}

std::string CMainSmsDeviceHost::SmsDevice_ServerAuthority()
{
    const CServerAddresses &servers = m_host.StartValues().servers;
    return ServerAuthority(servers.Host(), servers.Port());
}

// The member itself is handed over, not a copy, so the helper works on this object's own slot. The
// caller gets a plain pointer and must not delete it.
IMyLmsMsgStore *CMainSmsDeviceHost::SmsDevice_MyLmsMsgStore()
{
    // The nine texts as the data server keeps them, then local.
    return MainMyLmsMsgStore(m_host, m_myLmsMsgs);
}

void CMainSmsDeviceHost::SmsDevice_ShowUserMsg(const std::string &text, int width, int height, int milliseconds)
{
    m_host.ShowUserMsg(text, width, height, milliseconds);
}

// bWarning changes only the icon; the title, the single OK button and the stay-on-top style are
// the same either way.
void CMainSmsDeviceHost::SmsDevice_ShowBox(const std::string &text, bool bWarning)
{
    ShowMessageBox(&m_host, text, kProductTitle,
                   wxOK | wxSTAY_ON_TOP | (bWarning ? wxICON_WARNING : wxICON_INFORMATION));
}

// No is the default button, so a hasty Enter does not agree to anything. Only an explicit Yes
// gives true; any other result of the box counts as a refusal.
bool CMainSmsDeviceHost::SmsDevice_AskYesNo(const std::string &text)
{
    return ShowMessageBox(&m_host, text, kProductTitle, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP) ==
           wxID_YES;
}

// Null has three sources: no device area yet, no panel in it, or a panel of another type, for
// which dynamic_cast gives null. Callers have to test the result.
CSmsDeviceDlg *SmsDeviceOf(CHalvickDlg &host)
{
    CDeviceAreaDlg *area = host.DeviceArea();
    return area ? dynamic_cast<CSmsDeviceDlg *>(area->SmsDevicePanel()) : nullptr;
}

// Differs from SmsDeviceOf only in asking the area for MadeSmsDevicePanel; the same null cases
// apply.
CSmsDeviceDlg *MadeSmsDeviceOf(CHalvickDlg &host)
{
    CDeviceAreaDlg *area = host.DeviceArea();
    return area ? dynamic_cast<CSmsDeviceDlg *>(area->MadeSmsDevicePanel()) : nullptr;
}
