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
#include "ScreenPlacement.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

#include <algorithm>

// Connects the call-setting windows to the main window's data and opens them over it. A changed
// forwarding number goes to the database first, then into the user's settings record, then up to
// the user data server. Changed call classes replace the shared map, from which the memo input is
// refilled, and the history pages are told to set up their classes again. Each popup is destroyed
// and made anew on opening.
CallSettingDeps CHalvickDlg::MakeCallSettingDeps()
{
    return CallSettingDeps{
        *m_pService, m_callSettingNumbers,
        [this](int slot, const std::string &digits) {
            // Store decides the result returned to the caller; a stored slot outside 0 to
            // kCallTransNoCount - 1 skips the record and the upload.
            const bool stored = m_callSettingNumbers.Store(m_QDBManager, LoginDlg_GetUserID(), slot, digits);
            if (stored && slot >= 0 && slot < kCallTransNoCount) {
                // Never read this login: the record is still empty and would
                // overwrite the local copy with blanks.
                if (!m_UserCallSettingData.m_bDownloadedFromServer)
                    UserCallSettingData_LoadLocal();
                // The record takes the digits before the upload, which is given no arguments and
                // so must find them there.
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
            // Replaced before Reload_CallClass, which hands this map to the memo input.
            m_mapCallClass = named;
            Reload_CallClass();
            SetTimer(TIMER_REFRESH_CALLLOG, 200);
            m_pCallLogViews->CallMemoView_ReloadData();
        });
    wxRect over = GetScreenRect();
    // Leaves out the left 180 pixels when centring: a window at x 100, 1000 wide, gives 280 and
    // 820, so the middle is 690, not 600.
    over.x += 180;
    over.width -= 180;
    CentreOverOnScreen(*m_pCallClassSettingDlg, over);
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
        // A caller without a rectangle gets the main window less its left 170 pixels.
        rcCaller = GetScreenRect();
        rcCaller.x += 170;
        rcCaller.width -= 170;
    }
    CentreOverOnScreen(*m_pAddressBlockDlg, rcCaller);
    m_pAddressBlockDlg->Show();
    m_pAddressBlockDlg->Raise();
}
