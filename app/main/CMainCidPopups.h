// The main window's side of the call and message events: the popup
// manager's entry points, forwarded to the main window's CCidManagerDlg
// (nothing shows before it exists), and the pages and windows the events
// reach: the call-history list, the recording window and search, and the
// conversation window (closed until the user opens it).
#pragma once

#include "ICallEventViews.h"
#include "ICidPopups.h"

#include <functional>

class CCallLogMngDlg;
class CCidManagerDlg;
class CHalvickDlg;
class CDailyLog;

class CMainCidPopups final : public ICidPopups, public ICallEventViews {
public:
    // manager gives the popup manager, or null.
    CMainCidPopups(CDailyLog &log, std::function<CCidManagerDlg *()> manager);
    // Where a ready AI summary goes: the recording window of the call-history
    // page and the recording search.
    using SummaryFn = std::function<void(const CRecordSummaryData &)>;
    void SetSummaryTargets(SummaryFn recordList, SummaryFn recordSearch)
    {
        m_recordListSummary = std::move(recordList);
        m_recordSearchSummary = std::move(recordSearch);
    }

    // ---- ICidPopups ----
    void RecvCid_Call(const CidCallEvent &ev) override;
    void RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                     int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg, int nUserPhoneState,
                     const std::string &strForwardPhone, const CSmsLogTbData *record) override;
    void ChangeCidLogNo(int64_t llNewLogNo, int64_t llOldLogNo) override;
    void SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton) override;
    void ShowCallEndNotice(int64_t llLogNo, const std::string &strCallId, int nExecTime, int nNotiTime) override;
    void SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime) override;
    void DisableCallExtend(int64_t llLogNo) override;

    // ---- ICallEventViews ----
    void CallList_SetRecordState(int64_t llCallLogNo, int nState) override;
    void CallList_ChangeRecordCallLogNo(int64_t llNewLogNo, int64_t llOldLogNo) override;
    void CallLogView_ReloadData(bool bListFocus) override;
    void RecordList_SetSummary(const CRecordSummaryData &summary) override;
    void RecordSearch_UpdateRecordSummary(const CRecordSummaryData &summary) override;
    std::optional<SmsChatPeer> SmsChat_Peer() override;
    // Makes the call-history page when it was not made yet; without it a
    // page not made takes no recording state.
    void SetCallLogPageLookup(std::function<CCallLogMngDlg *()> lookup) { m_callLogPage = std::move(lookup); }
    // The main window that holds the conversation window; without it the
    // conversation counts as closed.
    void SetSmsChat(CHalvickDlg *dlg) { m_pSmsChatOwner = dlg; }
    void SmsChat_AddRecvMessage(const CSmsLogTbData &record) override;
    void SmsChat_RefreshMessageResult(int64_t llSmsLogNo, int nResult) override;

private:
    CDailyLog &m_log;
    std::function<CCidManagerDlg *()> m_manager;
    SummaryFn m_recordListSummary;
    SummaryFn m_recordSearchSummary;
    std::function<CCallLogMngDlg *()> m_callLogPage;
    CHalvickDlg *m_pSmsChatOwner = nullptr;
};
