/*
 * Carries out the commands on a row of reserved messages: reading, cancelling, editing and
 * addressing its recipients. Requests go to the service and group lookups to the local database.
 * Editing and addressing work on the SMS panel, which is looked up for each command and may be
 * missing. Service return codes go back unchanged, so the caller decides what to tell the user.
 */
#include "MainReservedRowHost.h"

#include "CHalvickDlg.h"
#include "CMainAddressbookHost.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "CTellaneService.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

namespace {
// The list shows the reserved messages again once they are stored.
constexpr int kReloadMs = 200;
} // namespace

int CMainReservedRowHost::GetReserveLms(int nSmsType, int64_t llSmsLogNo, CSmsLogTbData &detail)
{
    return m_dlg.GetService().BlockReserve().Tellane_GetReserveLms(nSmsType, llSmsLogNo, &detail);
}

int CMainReservedRowHost::CancelReserveLms(int nSmsType, const std::string &strCallerPhone, int64_t llSmsLogNo,
                                           int64_t llReserveGroupNo)
{
    // Used for the log line alone; the caller learns of a failure from the return code.
    int nError = 0;
    const int nRet = m_dlg.GetService().BlockReserve().Tellane_CancelReserveLms(nSmsType, strCallerPhone, llSmsLogNo,
                                                                                llReserveGroupNo, &nError);
    // Any value but 0 counts as a failure. It is logged with the numbers that identify the message
    // and its group, and still returned.
    if (nRet != 0)
        m_dlg.GetLog().WriteF("CQListItemDlg::OnBnClickedBtnReserveCancel() FAIL. Tellane_CancelReserveLms("
                              "smsLogData->m_nSmsType=%d, smsLogData->m_llSmsLogNo=%lld, "
                              "smsLogData->m_llReserveGroupNo=%lld, nError=%d). nRet=%d",
                              nSmsType, static_cast<long long>(llSmsLogNo), static_cast<long long>(llReserveGroupNo),
                              nError, nRet);
    return nRet;
}

int CMainReservedRowHost::GetSms(int64_t llSmsLogNo, CSmsLogTbData &detail, int &nError)
{
    return m_dlg.GetService().SmsRetrieval().Tellane_GetSms(llSmsLogNo, detail, &nError);
}

void CMainReservedRowHost::GroupMembers(int64_t llSmsLogNo, std::set<int64_t> &members,
                                        std::map<std::string, std::string> &names)
{
    // The results go into the caller's own containers: the members' numbers into the set, and the
    // names into the map.
    m_dlg.GetDB().ReserveSmsLog_GetList_ByGroup(llSmsLogNo, members, names);
}

void CMainReservedRowHost::GroupMessages(int64_t llSmsLogNo, std::set<int64_t> &messages)
{
    m_dlg.GetDB().ReserveSmsLog_GetMessages_ByGroup(llSmsLogNo, messages);
}

bool CMainReservedRowHost::Ask(const std::string &question)
{
    return m_boxes.MessageBox(question, HistoryBox::Question);
}

void CMainReservedRowHost::Box(const std::string &text, HistoryBox kind)
{
    m_boxes.MessageBox(text, kind);
}

void CMainReservedRowHost::Log(const std::string &line)
{
    m_dlg.GetLog().Write(line);
}

void CMainReservedRowHost::EndReserveEditMode()
{
    CSmsDeviceDlg *panel = SmsDeviceOf(m_dlg);
    // Does nothing without a panel or outside edit mode, so callers need not check the state
    // first.
    if (panel && panel->IsReserveEditMode())
        panel->EndReserveEditMode();
}

void CMainReservedRowHost::BeginReserveEdit(int nSmsType, const std::set<int64_t> &numbers,
                                            const std::string &strText)
{
    CSmsDeviceDlg *panel = SmsDeviceOf(m_dlg);
    // Without a panel the edit does not start, and the caller is not told, as there is no return
    // value.
    if (!panel)
        return;
    // No time: the panel proposes one as for a new reservation.
    panel->BeginReserveEditMode(nSmsType, numbers, "");
    // Set after edit mode has begun, so this text is the last one the panel receives.
    panel->SetSmsMsg(strText);
}

void CMainReservedRowHost::AddressOne(const std::string &strLabel, const std::string &strPhone)
{
    // The address book host is made just for this call and needs nothing but the main window.
    CMainAddressbookHost(m_dlg).PopupSmsDevice(strLabel, strPhone);
}

void CMainReservedRowHost::AddressMembers(const std::vector<std::pair<std::string, std::string>> &members)
{
    CSmsDeviceDlg *panel = SmsDeviceOf(m_dlg);
    if (!panel)
        return;
    // The panel takes address book entries, so each pair of label and number is turned into one
    // that exists just for this call.
    std::vector<CAddressbookTree_Item_Data> items;
    for (const auto &[label, number] : members) {
        CAddressbookTree_Item_Data item;
        item.m_strItemName = label;
        // Each number goes into the mobile field with priority 1, whatever kind of number it is.
        item.m_nPhonePriority = 1;
        item.m_strMobilePhone = number;
        items.push_back(std::move(item));
    }
    // The recipients are added in one call, and the panel is shown afterwards. An empty member
    // list adds nobody but still brings the panel up.
    panel->AddRecipients(items);
    CMainAddressbookHost(m_dlg).ShowSmsPanel();
}

void CMainReservedRowHost::ReloadReserved()
{
    // The download comes first and the timer second. The list is not refreshed here but when the
    // timer fires 200 ms later, so a caller must not expect the new rows on return.
    m_dlg.GetService().CallLog().Download_SmsLogAll(6);
    m_dlg.SetTimer(TIMER_REFRESH_SMSLOG, kReloadMs);
}
