// The recording windows of the main window: the recording window of the
// call-history page (one at a time) and the recording search (one at a
// time), with what they ask of the program.
#pragma once

#include "CRecordListDlg.h"
#include "MainHistoryHost.h"
#include "recording_service_source.h"

#include <wx/weakref.h>

class CHalvickDlg;
class CRecordSearchDlg;

class CMainRecordingWindows {
public:
    explicit CMainRecordingWindows(CHalvickDlg &dlg);
    // The windows go with it, their downloads stopped.
    ~CMainRecordingWindows();

    void OpenRecordList(const CCallLogTbData &call, const std::string &strPeerText, bool bAi);
    void OpenRecordSearch();
    // The summary-ready event: the recording window of that call, and the
    // search's.
    void SetSummary(const CRecordSummaryData &summary);
    void SearchUpdateSummary(const CRecordSummaryData &summary);

    CRecordListDlg *RecordListWindow() { return m_pRecordListDlg.get(); }
    CRecordSearchDlg *RecordSearchWindow();

private:
    RecordListHooks Hooks();
    void CloseRecordList();

    CHalvickDlg &m_dlg;
    CServiceRecordingSource m_svc;
    CMainHistoryHost m_historyHost;
    wxWeakRef<CRecordListDlg> m_pRecordListDlg;
    wxWeakRef<wxWindow> m_pRecordSearchDlg;
};
