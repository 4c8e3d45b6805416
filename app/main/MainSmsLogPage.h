// The message-history page as the main window hosts it: the page with the
// main window's side of it, and how the main window finds it again to
// reload it.
#pragma once

#include "CSmsLogMngDlg.h"
#include "ISmsLogService.h"
#include "MainHistoryHost.h"
#include "MainReservedRowHost.h"

class CHalvickDlg;

// The service's messages and pictures through the main window.
class CMainSmsLogService final : public ISmsLogService {
public:
    // boxes: the page's host, whose boxes the reserved rows' commands show.
    CMainSmsLogService(CHalvickDlg &dlg, IHistoryHost &boxes) : m_dlg(dlg), m_reservedRows(dlg, boxes) {}
    void DownloadSmsLogAll() override;
    void GetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list) override;
    void ReuseSms(const CSmsLogTbData &sms) override;
    void OpenChat(const CSmsLogTbData &sms, const std::string &strUserPhone) override;
    IReservedRowHost &ReservedRows() override { return m_reservedRows; }

private:
    CHalvickDlg &m_dlg;
    CMainReservedRowHost m_reservedRows;
};

namespace main_sms_log_page_detail {
// Made before the page, which keeps references to them.
struct HostHolder {
    explicit HostHolder(CHalvickDlg &dlg) : m_historyHost(dlg), m_smsService(dlg, m_historyHost) {}
    CMainHistoryHost m_historyHost;
    CMainSmsLogService m_smsService;
};
} // namespace main_sms_log_page_detail

class CMainSmsLogPage final : private main_sms_log_page_detail::HostHolder, public CSmsLogMngDlg {
public:
    CMainSmsLogPage(wxWindow *parent, CHalvickDlg &dlg, CRefreshGate refreshGate);
};

// The message-history page of the main window; null before it exists.
CSmsLogMngDlg *FindSmsLogPage();
// Its list shows its current query again (the reload timer and the sending
// road); nothing while the page does not exist.
void ReloadSmsLogPage(bool bListFocus);
