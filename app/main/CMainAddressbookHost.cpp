/*
 * Carries the requests of the address-book windows to the main window, its service and its device
 * panels. Most calls go straight through m_dlg and keep nothing here. The dial pad and the message
 * panel are looked up at each call and may not exist; the request then does nothing or gives an
 * empty result. A number to dial, call, message or block is cut down to its digits on the way. The
 * postal search alone keeps state: its window and the function that takes the result.
 */
#include "CMainAddressbookHost.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"

#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "CPostalSearchWebFrameDlg.h"
#include "text_util.h"

#include "CAddressbookTree.h"
#include "CDeviceAreaDlg.h"
#include "CHalvickDlg.h"
#include "CTellaneService.h"
#include "daily_log.h"

CAddressbookService &CMainAddressbookHost::Facade()
{
    return m_dlg.GetService().Addressbook();
}

CQDBManager &CMainAddressbookHost::Db()
{
    return m_dlg.GetDB();
}

CDailyLog &CMainAddressbookHost::Log()
{
    return m_dlg.GetLog();
}

int CMainAddressbookHost::AddressbookAuth()
{
    return m_dlg.GetService().Tellane_GetAddressbookAuth();
}

bool CMainAddressbookHost::NoVersionServer()
{
    return m_dlg.StartValues().tokens.bNoVersionServer;
}

std::string CMainAddressbookHost::UserID()
{
    return m_dlg.LoginDlg_GetUserID();
}

// The pad is cleared first because the digits are appended to what it holds: "1-23" leaves 123
// there, whatever stood before.
void CMainAddressbookHost::SetDialNumber(const std::string &strNumber)
{
    if (CPhoneDeviceDlg *pad = DialPadOf(m_dlg)) {
        pad->ClearDialNumber("");
        pad->AppendDialNumber(GetDigitsOnly(strNumber));
    }
}

void CMainAddressbookHost::SmsAddRecipients(const ItemList &entries)
{
    CSmsDeviceDlg *panel = SmsDeviceOf(m_dlg);
    if (!panel)
        return;
    std::vector<CAddressbookTree_Item_Data> items;
    // Null entries are skipped and the others copied, so what the panel is given does not hang on
    // the caller's pointers.
    for (const CAddressbookTree_Item_Data *entry : entries)
        if (entry)
            items.push_back(*entry);
    panel->AddRecipients(items);
}

void CMainAddressbookHost::ShowSmsPanel()
{
    if (CDeviceAreaDlg *area = m_dlg.DeviceArea())
        area->ShowSmsPanelInFront();
}

void CMainAddressbookHost::SmsClearRecipients()
{
    if (CSmsDeviceDlg *panel = SmsDeviceOf(m_dlg))
        panel->ClearRecipients();
}

std::string CMainAddressbookHost::CallerPhone()
{
    // The line chosen in the dial pad, which the entry's call goes out from.
    CPhoneDeviceDlg *pad = DialPadOf(m_dlg);
    return pad ? pad->GetCallerPhone() : std::string();
}

void CMainAddressbookHost::CallStart(const std::string &strCaller, const std::string &strCallee)
{
    m_dlg.GetService().ClickToCall().CallStart(strCaller, GetDigitsOnly(strCallee));
}

void CMainAddressbookHost::PopupSmsDevice(const std::string &strLabel, const std::string &strPhone)
{
    CSmsDeviceDlg *panel = SmsDeviceOf(m_dlg);
    if (!panel)
        return;
    // A reservation being edited is ended before the recipients are cleared, so the clearing and
    // the new number fall outside that edit. Unlike SmsAddRecipients(), this replaces the
    // recipients.
    if (panel->IsReserveEditMode())
        panel->EndReserveEditMode();
    ShowSmsPanel();
    panel->ClearRecipients();
    panel->AddRecipient(MakeNumberRecipient(strLabel, GetDigitsOnly(strPhone)), true);
}

void CMainAddressbookHost::ShowToast(const std::string &text, int width, int height, int milliseconds)
{
    m_dlg.ShowUserMsg(text, width, height, milliseconds);
}

void CMainAddressbookHost::Progress_Begin(int total, const std::string &text)
{
    m_dlg.Progress_Begin(total, text, 0);
}

void CMainAddressbookHost::Progress_End()
{
    m_dlg.Progress_End();
}

wxPoint CMainAddressbookHost::MainAreaPos(int width, int height)
{
    return m_dlg.GetMainAreaPos(width, height);
}

void CMainAddressbookHost::ReGetAddress(int nAgType)
{
    m_dlg.GetService().Addressbook().Tellane_ReGetAddress(nAgType);
}

void CMainAddressbookHost::ReSyncAddress(int nAgType)
{
    m_dlg.GetService().Addressbook().Tellane_ReSyncAddress(nAgType, true);
}

int CMainAddressbookHost::BackupNow()
{
    return m_dlg.UserDataServer_BackupProcess(false, false, true);
}

void CMainAddressbookHost::OpenOptions(int nTab)
{
    m_dlg.Popup_ProgramUserOpt(nTab);
}

void CMainAddressbookHost::ExportToCloud()
{
    m_dlg.GetService().Addressbook().AddMng_Address_ExportToCloud();
}

void CMainAddressbookHost::ImportFromCloud()
{
    m_dlg.GetService().Addressbook().AddMng_Address_ImportFromCloud();
}

void CMainAddressbookHost::PostalSearch(wxWindow *pEntryWindow, PostalFill fill)
{
    // Replaced at every request, also when the window is reused, so a result goes to whoever asked
    // last.
    m_postalFill = std::move(fill);
    // The window belongs to the entry window that opened it and goes with
    // it; another entry window gets one of its own.
    if (m_pPostalDlg && m_pPostalDlg->GetParent() != pEntryWindow) {
        // Destroy() may delete a top-level window only later, and until then the weak reference
        // would still find it. Clearing it here makes the test below build a new window.
        m_pPostalDlg->Destroy();
        m_pPostalDlg = nullptr;
    }
    if (!m_pPostalDlg)
        m_pPostalDlg = new CPostalSearchWebFrameDlg(pEntryWindow, *this, m_dlg.NoticeServerAuthority());
    m_pPostalDlg->ShowPostalSearch();
}

void CMainAddressbookHost::SetPostalSearchResult(const std::string &strZoneCode, const std::string &strAddress)
{
    // The function is kept after use, so a second address picked in the same window fills the
    // entry again.
    if (m_postalFill)
        m_postalFill(strZoneCode, strAddress);
}

void CMainAddressbookHost::PopupAddressBlock(wxWindow *pEntryWindow, const std::string &strNumber)
{
    m_dlg.Popup_AddressBlock(GetDigitsOnly(strNumber), pEntryWindow ? pEntryWindow->GetScreenRect() : wxRect());
}

void CMainAddressbookHost::GetBlockList(CAddressBlockDataList &list)
{
    // Without a login the list is left as the caller passed it.
    if (m_dlg.IsLogined())
        m_dlg.GetService().BlockReserve().Tellane_GetBlockList(list);
}
