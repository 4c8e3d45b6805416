#include "MainSmsLogPage.h"

#include "CHalvickDlg.h"
#include "CSmsLogViewDlg.h"
#include "CTellaneService.h"
#include "daily_log.h"

namespace {
constexpr char kSmsLogPageName[] = "CSmsLogMngDlg";
} // namespace

void CMainSmsLogService::DownloadSmsLogAll()
{
    m_dlg.GetService().CallLog().Download_SmsLogAll(1);
}

void CMainSmsLogService::GetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list)
{
    m_dlg.GetService().BlockReserve().Tellane_GetMmsData(llSmsLogNo, list);
}

void CMainSmsLogService::ReuseSms(const CSmsLogTbData &sms)
{
    // The compose panel that takes the message comes with the compose work.
    m_dlg.WriteLog("CQListPageDlg::ReuseCheckedSmsLog() (문자 보내기 준비중) nSmsLogNo=%lld",
                   static_cast<long long>(sms.m_llSmsLogNo));
}

CMainSmsLogPage::CMainSmsLogPage(wxWindow *parent, CHalvickDlg &dlg)
    : HostHolder(dlg), CSmsLogMngDlg(parent, m_historyHost, m_smsService)
{
    SetName(kSmsLogPageName);
}

CSmsLogMngDlg *FindSmsLogPage()
{
    return dynamic_cast<CSmsLogMngDlg *>(wxWindow::FindWindowByName(kSmsLogPageName));
}

void ReloadSmsLogPage(bool bListFocus)
{
    if (CSmsLogMngDlg *page = FindSmsLogPage())
        page->View().ReloadData(bListFocus);
}
