// The popup manager's logic: for each call and message event it decides
// which native popups close, which one is updated or created, what it shows
// and where it goes; it owns the popups' data and, through the host, their
// windows. The window CCidManagerDlg wraps it; tests drive it with a fake
// host and fake popup windows.
#pragma once

#include "CCidHtmlPopups.h"
#include "ICidManagerHost.h"
#include "ICidPopupView.h"
#include "cid_peer_lookup.h"
#include "cid_placement.h"
#include "cid_popup_data.h"
#include "cid_recode.h"
#include "cid_recording_calls.h"
#include "cid_search.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;
class CSmsLogTbData;

class CCidManagerCore {
public:
    // db and log outlive the manager.
    CCidManagerCore(ICidManagerHost &host, CQDBManager &db, CDailyLog &log);
    ~CCidManagerCore();
    CCidManagerCore(const CCidManagerCore &) = delete;
    CCidManagerCore &operator=(const CCidManagerCore &) = delete;

    int RecvCid_Call(const CidCallEvent &ev);
    int RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                    int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg, int nUserPhoneState,
                    const std::string &strForwardPhone, const CSmsLogTbData *pSmsLogData);
    void SetRecordButton(int64_t llLogNo, int nState);
    void ChangeCidLogNo(int64_t llNewLogNo, int64_t llOldLogNo);
    void SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton);
    void HideNormalStateButton(const std::string &strUserPhone);
    void ShowCallEndNotice(int64_t llLogNo, const std::string &strCallId, int nExecTime, int nNotiTime);
    void SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime);
    void DisableCallExtend(int64_t llLogNo);
    void ApplyCidOptions(int nCidType, int nCidSize, int nCidDisplayMode, int nCidStartPos, int nCidAutoClose);
    void CloseAllCidWindows();

    // The popups' posted messages (popup id, class).
    void OnCidWindowClose(uint64_t nPopupId, int nClass);
    void OnCidNormalStateSet(uint64_t nPopupId, int nClass);

    // ---- what tests and the window read ----
    int GetCount() const { return static_cast<int>(m_popups.size()); }
    const CidPopupData &GetData(int index) const { return *m_popups[static_cast<size_t>(index)]->data; }
    ICidPopupView &GetView(int index) const { return *m_popups[static_cast<size_t>(index)]->view; }
    const CidPopupData *FindDataByLogNo(int64_t llLogNo) const;
    int GetCidType() const { return m_nCidType; }
    CidSize GetCidSizePx() const { return m_size; }
    const CidPlacement &Placement() const { return m_placement; }
    CidPeerLookup &PeerLookup() { return m_lookup; }
    CCidHtmlPopups &HtmlPopups() { return m_html; }

private:
    struct Entry {
        std::unique_ptr<CidPopupData> data;
        std::unique_ptr<ICidPopupView> view;
    };

    int RecvCid_Call_Native(const CidCallEvent &ev, const CidRecode &recode);
    Entry &CreateEntry(int nCidKind, const std::string &caller, const std::string &callee, int nCallResult);
    Entry *FindSameCidWindow(int mode, const CidPopupKey &key, const Entry *exclude);
    Entry *FindCidWindowByLogNo(int64_t llLogNo);
    Entry *FindById(uint64_t nPopupId);
    void PlaceCidWindow(Entry &entry, bool first);
    void CloseCidWindow(int nKind, const std::string &caller, const std::string &callee, int nResult,
                        const Entry *keep);
    void ReplaceCidWindows(bool refresh);
    void RestartPlacement();
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    ICidManagerHost &m_host;
    CQDBManager &m_db;
    CDailyLog &m_log;
    CidPeerLookup m_lookup;
    std::vector<std::unique_ptr<Entry>> m_popups;
    uint64_t m_nNextPopupId = 1;

    CidSize m_size{340, 290};
    int m_nCidSize = 2;
    int m_nCidDisplayMode = 1;
    int m_nCidStartPos = 1;
    int m_nCidAutoClose = 1;
    int m_nCidType = CIDTYPE_NATIVE;
    CidPlacement m_placement;
    // Before m_html, which reads it.
    CidRecordingCalls m_recording;
    CCidHtmlPopups m_html;
};
