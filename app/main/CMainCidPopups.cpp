/*
 * Passes call and message events on to whatever can show them at that moment. The popup events go
 * to the manager that m_manager returns, asked for anew each time, so this object can be set up
 * before the manager exists. The list events go to the call-history page, and the summaries and
 * conversation events to targets set later through the setters. An event whose target is not there
 * is dropped, not kept for later.
 */
#include "CMainCidPopups.h"

#include "CHalvickDlg.h"

#include "CCallLogViewDlg.h"
#include "MainCallLogPage.h"

#include "CCidManagerDlg.h"
#include "daily_log.h"

// manager is called without a check on each popup event, so it must hold a function: an empty
// std::function would throw std::bad_function_call. The function itself may return null.
CMainCidPopups::CMainCidPopups(CDailyLog &log, std::function<CCidManagerDlg *()> manager)
    : m_log(log), m_manager(std::move(manager))
{
}

void CMainCidPopups::RecvCid_Call(const CidCallEvent &ev)
{
    if (CCidManagerDlg *manager = m_manager())
        manager->RecvCid_Call(ev);
}

void CMainCidPopups::RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                                 int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg,
                                 int nUserPhoneState, const std::string &strForwardPhone, const CSmsLogTbData *record)
{
    if (CCidManagerDlg *manager = m_manager())
        manager->RecvCid_Sms(nCidKind, strCallerPhone, strCalleePhone, llLogNo, strLogTime, strSmsMsg, nUserPhoneState,
                             strForwardPhone, record);
}

// The new number comes first and the old one second, here and in CallList_ChangeRecordCallLogNo.
// Both are int64_t, so swapped arguments would compile without a word.
void CMainCidPopups::ChangeCidLogNo(int64_t llNewLogNo, int64_t llOldLogNo)
{
    if (CCidManagerDlg *manager = m_manager())
        manager->ChangeCidLogNo(llNewLogNo, llOldLogNo);
}

void CMainCidPopups::SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton)
{
    if (CCidManagerDlg *manager = m_manager())
        manager->SetRecordingState(llLogNo, bStarted, bHideButton);
}

void CMainCidPopups::ShowCallEndNotice(int64_t llLogNo, const std::string &strCallId, int nExecTime, int nNotiTime)
{
    if (CCidManagerDlg *manager = m_manager())
        manager->ShowCallEndNotice(llLogNo, strCallId, nExecTime, nNotiTime);
}

void CMainCidPopups::SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime)
{
    if (CCidManagerDlg *manager = m_manager())
        manager->SetCallEndTime(llLogNo, nExecTime, nNotiTime);
}

void CMainCidPopups::DisableCallExtend(int64_t llLogNo)
{
    if (CCidManagerDlg *manager = m_manager())
        manager->DisableCallExtend(llLogNo);
}

void CMainCidPopups::CallList_SetRecordState(int64_t llCallLogNo, int nState)
{
    // A state to show is kept by the page's rows: the page is made for it. A
    // page not made holds no state to clear.
    CCallLogMngDlg *page = FindCallLogPage();
    // The page is made only when all three conditions hold: with nState 1 and no page the lookup
    // is called, with nState -1 it is not, and without a lookup the state is dropped.
    if (page == nullptr && nState >= 0 && m_callLogPage)
        page = m_callLogPage();
    // Tested again because the lookup may return null as well.
    if (page != nullptr)
        page->View().SetRecordState(llCallLogNo, nState);
}

void CMainCidPopups::CallList_ChangeRecordCallLogNo(int64_t llNewLogNo, int64_t llOldLogNo)
{
    // A page that was never made has no rows carrying the old number, so there is nothing to
    // renumber.
    if (CCallLogMngDlg *page = FindCallLogPage())
        page->View().ChangeRecordCallLogNo(llNewLogNo, llOldLogNo);
}

void CMainCidPopups::CallLogView_ReloadData(bool bListFocus)
{
    // A page not made yet needs no reload, since it loads its list when it is made.
    if (CCallLogMngDlg *page = FindCallLogPage())
        page->View().ReloadData(bListFocus);
}

void CMainCidPopups::RecordList_SetSummary(const CRecordSummaryData &summary)
{
    // Both summary targets are optional; until SetSummaryTargets has set them, the test keeps an
    // empty function from being called.
    if (m_recordListSummary)
        m_recordListSummary(summary);
}

void CMainCidPopups::RecordSearch_UpdateRecordSummary(const CRecordSummaryData &summary)
{
    if (m_recordSearchSummary)
        m_recordSearchSummary(summary);
}

std::optional<SmsChatPeer> CMainCidPopups::SmsChat_Peer()
{
    // m_pSmsChatOwner is a plain pointer that does not clear itself, so the window must outlive
    // its use here or be taken out first with SetSmsChat(nullptr).
    return m_pSmsChatOwner ? m_pSmsChatOwner->SmsChat_Peer() : std::nullopt;
}

void CMainCidPopups::SmsChat_AddRecvMessage(const CSmsLogTbData &record)
{
    if (m_pSmsChatOwner)
        m_pSmsChatOwner->SmsChat_AddRecvMessage(record);
}

void CMainCidPopups::SmsChat_RefreshMessageResult(int64_t llSmsLogNo, int nResult)
{
    if (m_pSmsChatOwner)
        m_pSmsChatOwner->SmsChat_RefreshMessageResult(llSmsLogNo, nResult);
}
