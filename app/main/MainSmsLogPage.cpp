/*
 * Connects the message-history page to the main window: downloads, picture lookups and chats pass
 * straight to the dialog or its service, while reusing a message refills the compose panel. The
 * page registers a window name when built, and later reloads look it up by that name, so no
 * pointer to it is kept that could dangle.
 */
#include "MainSmsLogPage.h"

#include "CHalvickDlg.h"
#include "CMainAddressbookHost.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "CSmsLogViewDlg.h"
#include "CTellaneService.h"
#include "daily_log.h"
#include "text_util.h"

#include <wx/utils.h>

#include <filesystem>

namespace {
constexpr char kSmsLogPageName[] = "CSmsLogMngDlg";
} // namespace

void CMainSmsLogService::DownloadSmsLogAll()
{
    // The whole history comes again: seconds at the largest sizes.
    const wxBusyCursor busy;
    m_dlg.GetService().CallLog().Download_SmsLogAll(1);
}

void CMainSmsLogService::GetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list)
{
    m_dlg.GetService().BlockReserve().Tellane_GetMmsData(llSmsLogNo, list);
}

void CMainSmsLogService::ReuseSms(const CSmsLogTbData &sms)
{
    CSmsDeviceDlg *panel = SmsDeviceOf(m_dlg);
    // Without a compose panel nothing is changed or shown.
    if (!panel)
        return;
    panel->SetSmsMsg(CrLfLineBreaks(sms.m_strMessage));
    // Runs before AttachFiles, so the earlier attachments do not mix with this message's pictures.
    panel->ClearAttachments(true);
    // Pictures the PC holds go with it; the recipients stay as they are.
    std::vector<std::string> pictures;
    // The list pointer may be null; the message's text is then reused alone.
    if (sms.m_pMmsDataList)
        for (const _MMS_DATA &mms : *sms.m_pMmsDataList) {
            // The error_code overload reports an unreadable path as false instead of throwing. Of
            // three pictures, one with an empty path and one deleted, only the third is attached.
            std::error_code ec;
            if (!mms.strPath.empty() && std::filesystem::is_regular_file(mms.strPath, ec))
                pictures.push_back(mms.strPath);
        }
    if (!pictures.empty())
        panel->AttachFiles(pictures);
    CMainAddressbookHost(m_dlg).ShowSmsPanel();
}

void CMainSmsLogService::OpenChat(const CSmsLogTbData &sms, const std::string &strUserPhone)
{
    m_dlg.OpenSmsChat(sms, strUserPhone);
}

CMainSmsLogPage::CMainSmsLogPage(wxWindow *parent, CHalvickDlg &dlg, CRefreshGate refreshGate)
    : HostHolder(dlg), CSmsLogMngDlg(parent, m_historyHost, m_smsService, std::move(refreshGate))
{
    SetName(kSmsLogPageName);
}

CSmsLogMngDlg *FindSmsLogPage()
{
    // Null both when no window bears the name and when one of another class does.
    return dynamic_cast<CSmsLogMngDlg *>(wxWindow::FindWindowByName(kSmsLogPageName));
}

void ReloadSmsLogPage(bool bListFocus)
{
    if (CSmsLogMngDlg *page = FindSmsLogPage())
        page->View().ReloadData(bListFocus);
}
