// The main window's call settings: the registered forwarding numbers, the
// call-class editor and the number-blocking window.
#include "CHalvickDlg.h"

#include "CAddressBlockDlg.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallClassSettingDlg.h"
#include "CCidManagerDlg.h"
#include "CTellaneService.h"
#include "MainCallLogPage.h"
#include "MainCallLogViews.h"
#include "MainMemoPages.h"
#include "MainWindowIds.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

#include <wx/display.h>

#include <algorithm>

namespace {

// Centred over `over`, kept within the display that holds its centre.
void CentreOn(wxWindow &window, const wxRect &over)
{
    const wxSize size = window.GetSize();
    wxPoint at(over.x + (over.width - size.x) / 2, over.y + (over.height - size.y) / 2);
    const int display = wxDisplay::GetFromPoint(wxPoint(over.x + over.width / 2, over.y + over.height / 2));
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    at.x = std::clamp(at.x, area.x, std::max(area.x, area.GetRight() - size.x));
    at.y = std::clamp(at.y, area.y, std::max(area.y, area.GetBottom() - size.y));
    window.Move(at);
}

} // namespace

CallSettingDeps CHalvickDlg::MakeCallSettingDeps()
{
    return CallSettingDeps{
        *m_pService, m_callSettingNumbers,
        [this](int slot, const std::string &digits) {
            const bool stored = m_callSettingNumbers.Store(m_QDBManager, LoginDlg_GetUserID(), slot, digits);
            if (stored && slot >= 0 && slot < kCallTransNoCount) {
                // Never read this login: the record is still empty and would
                // overwrite the local copy with blanks.
                if (!m_UserCallSettingData.m_bDownloadedFromServer)
                    UserCallSettingData_LoadLocal();
                m_UserCallSettingData.m_strCallTransNos[static_cast<size_t>(slot)] = digits;
                UserDataServer_Upload_UserCallSettingData();
            }
            return stored;
        },
        [this](const std::string &line) {
            if (m_pCidManagerDlg)
                m_pCidManagerDlg->HideNormalStateButton(line);
        },
        m_log};
}

void CHalvickDlg::Popup_CallClassSetting()
{
    if (m_pCallClassSettingDlg)
        m_pCallClassSettingDlg->Destroy();
    m_pCallClassSettingDlg = new CCallClassSettingDlg(
        this, m_QDBManager, m_log, LoginDlg_GetUserID(), [this](const std::map<int, std::string> &named) {
            m_mapCallClass = named;
            Reload_CallClass();
            SetTimer(TIMER_REFRESH_CALLLOG, 200);
            m_pCallLogViews->CallMemoView_ReloadData();
        });
    wxRect over = GetScreenRect();
    over.x += 180;
    over.width -= 180;
    CentreOn(*m_pCallClassSettingDlg, over);
    m_pCallClassSettingDlg->SetCallClassNames(m_mapCallClass);
    m_pCallClassSettingDlg->Show();
    m_pCallClassSettingDlg->Raise();
}

void CHalvickDlg::Reload_CallClass()
{
    WriteLog("CHalvickDlg::Reload_CallClass() 통화구분 %zu개", m_mapCallClass.size());
    if (CCallLogMngDlg *page = FindCallLogPage())
        page->InitCallClass();
    if (CCallMemoMngDlg *page = FindCallMemoPage())
        page->InitCallClass();
    m_pCallLogViews->CallMemoInput_ReloadCallClass(m_mapCallClass);
}

void CHalvickDlg::Popup_AddressBlock(const std::string &strPhone, wxRect rcCaller)
{
    if (m_pAddressBlockDlg)
        m_pAddressBlockDlg->Destroy();
    m_pAddressBlockDlg = new CAddressBlockDlg(this, *m_pService, m_log, strPhone, [this] {
        // The open entry windows read the block lists again.
        if (CAddressbookMngDlg *page = AddressbookPage())
            page->Tree().RefreshBlockMarksAll();
    });
    m_pAddressBlockDlg->LoadRows();
    if (rcCaller.IsEmpty()) {
        rcCaller = GetScreenRect();
        rcCaller.x += 170;
        rcCaller.width -= 170;
    }
    CentreOn(*m_pAddressBlockDlg, rcCaller);
    m_pAddressBlockDlg->Show();
    m_pAddressBlockDlg->Raise();
}
