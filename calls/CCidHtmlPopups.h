// The popup manager's HTML half (CidType 2): for each call and message
// event it decides which HTML popups go, which one is updated or created,
// fills its data and places it. Owned by CCidManagerCore, which hands it the
// events while the HTML class is in use.
#pragma once

#include "ICidHtmlPopupView.h"
#include "ICidManagerHost.h"
#include "cid_html_popup.h"
#include "cid_placement.h"
#include "cid_recode.h"
#include "cid_recording_calls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CidPeerLookup;

class CCidHtmlPopups {
public:
    using LogFn = std::function<void(const std::string &)>;

    // recording: the calls the service reports as being recorded (the
    // manager's, which outlives this).
    CCidHtmlPopups(ICidManagerHost &host, CidPeerLookup &lookup, const CidRecordingCalls &recording, LogFn log);
    ~CCidHtmlPopups();

    int RecvCid_Call(const CidCallEvent &ev, const CidRecode &recode);
    int RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                    int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg);

    void OnCidWindowClose(uint64_t nPopupId);
    void OnCidNormalStateSet(uint64_t nPopupId);
    void SetRecordButton(int64_t llLogNo, int nState);
    void SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton);
    void ShowCallEndNotice(int64_t llLogNo, int nExecTime, int nNotiTime);
    void SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime);
    void DisableCallExtend(int64_t llLogNo);
    // Size index and size for every popup, re-placed (and refreshed).
    void ApplySize(int nCidSize, CidSize size, bool refresh);
    void CloseAll();

    int GetCount() const { return static_cast<int>(m_popups.size()); }
    const CidHtmlPopupData &GetData(int index) const { return *m_popups[static_cast<size_t>(index)]->data; }
    ICidHtmlPopupView *GetView(int index) const { return m_popups[static_cast<size_t>(index)]->view.get(); }

private:
    struct Entry {
        std::unique_ptr<CidHtmlPopupData> data;
        std::unique_ptr<ICidHtmlPopupView> view;
        // Holds a place on the screen; its window shows there once its page
        // has been filled, which may come after later popups were placed.
        bool placed = false;
    };

    Entry *FindSame(int nCidKind, const std::string &caller, const std::string &callee, int nResult);
    // The earlier popup a new one covers in the overlapping display mode.
    Entry *FindEarlierToCover(const Entry &placed);
    Entry *FindByLogNo(int64_t llLogNo);
    Entry &Create(int nCidKind, int64_t llLogNo, const std::string &logTime, int nResult, const std::string &caller,
                  const std::string &callee);
    void DeleteCidWindow(int nKind, const std::string &caller, const std::string &callee, int nResult);
    void UpdateTerminated(int64_t llLogNo);
    void Place(Entry &entry, bool first);
    bool AnyPlacedBesides(const Entry &entry) const;
    // Places a new popup and takes the memory it leaves as the baseline.
    void PlaceNew(Entry &entry);
    void ReplaceAll(bool refresh);
    void FillPeer(CidHtmlPopupData &data, const CidCallEvent &ev, bool withCallerInfo);
    void Log(const std::string &line) const;

    ICidManagerHost &m_host;
    CidPeerLookup &m_lookup;
    const CidRecordingCalls &m_recording;
    LogFn m_log;
    std::vector<std::unique_ptr<Entry>> m_popups;
    uint64_t m_nNextPopupId = 1;
    CidPlacement m_placement{CidColumnStart::WorkAreaBottom};
    CidSize m_size{465, 285};
    // The resident memory just after the newest popup was placed: what the
    // program may hold with the popups it shows.
    uint64_t m_nWorkingSetBase = 0;
};
