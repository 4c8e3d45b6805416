// The call-extension and forced-end windows of one caller popup, the same
// for both popup classes: children of the popup (they go with it), each
// replacing the one of its kind opened before, centred over the popup and
// kept on its screen.
#pragma once

#include "CCallExtendDlg.h"
#include "CCallForceEndDlg.h"

#include <wx/weakref.h>

#include <cstdint>
#include <string>

class CDailyLog;
class CTellaneService;
class wxWindow;

class CCidCallEndWindows {
public:
    // popup outlives this object.
    CCidCallEndWindows(wxWindow &popup, CDailyLog &log) : m_popup(popup), m_log(log) {}
    ~CCidCallEndWindows();
    CCidCallEndWindows(const CCidCallEndWindows &) = delete;
    CCidCallEndWindows &operator=(const CCidCallEndWindows &) = delete;

    // The service the windows send their requests to; without it nothing
    // opens.
    void SetService(CTellaneService *service) { m_pService = service; }
    bool HasService() const { return m_pService != nullptr; }

    // nCallType: 2 incoming, 1 outgoing. Null without a service.
    CCallExtendDlg *OpenExtend(int64_t llCallLogNo, const std::string &strCallId, int nCallType);
    // strSvcNum: the user's line of the call; the window lists its closing
    // announcements before it shows.
    CCallForceEndDlg *OpenForceEnd(int64_t llCallLogNo, const std::string &strCallId, const std::string &strSvcNum,
                                   int nCallType);
    // The call ended: open windows close as cancelled.
    void CloseAll();

    CCallExtendDlg *Extend() const { return m_pExtend; }
    CCallForceEndDlg *ForceEnd() const { return m_pForceEnd; }

private:
    void Place(wxWindow &window);

    wxWindow &m_popup;
    CDailyLog &m_log;
    CTellaneService *m_pService = nullptr;
    wxWeakRef<CCallExtendDlg> m_pExtend;
    wxWeakRef<CCallForceEndDlg> m_pForceEnd;
};
