// The page click-to-call announcement (option CidType 2, dialog 113): our
// page 702 filled through funcShow_CtcInfo. The main window's timer 31 sizes
// it to 338 x 198 and calls ShowCtcInfo; the window shows only once its page
// has loaded and been filled, and closes (hides) itself 10 s after the page
// was asked for, on the page's close control, or when the page cannot be
// filled. It is reused by the next call.
#pragma once

#include "CMouseCapture.h"
#include "ICtcViews.h"
#include "cid_page_drag.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <string>

class CDailyLog;
class CWebWindow;
struct BridgeRequest;

class CCtcAnnounceThankyouDlg final : public wxFrame {
public:
    CCtcAnnounceThankyouDlg(wxWindow *parent, CDailyLog &log);
    ~CCtcAnnounceThankyouDlg() override;

    // The texts of the next showing.
    void SetInfo(const CtcAnnouncement &info);
    // Hides the window, loads the page again and (re)starts the auto-close
    // timer with its full period.
    void ShowCtcInfo();
    // Logout: the window goes once no page script of it is running.
    void Release();

    bool IsAutoCloseRunning() const { return m_autoClose.IsRunning(); }
    const CtcAnnouncement &Info() const { return m_info; }
    const std::string &CtcAlarmUrl() const { return m_strCtcAlarmUrl; }
    CWebWindow &Web() const { return *m_web; }

private:
    void OnDocumentComplete(const std::string &url);
    void OnPageRequest(const BridgeRequest &request);
    void CloseAnnouncement();
    // A press on the page's body moves the window with the pointer until
    // the button comes up.
    void BeginDrag();
    void FollowPointer();
    void EndDrag();

    CDailyLog &m_log;
    CWebWindow *m_web = nullptr;
    CtcAnnouncement m_info;
    std::string m_strCtcAlarmUrl;
    wxTimer m_autoClose;
    bool m_bReleased = false;
    CidPageDrag m_drag;
    // Held while the page drags the window.
    CMouseCapture m_capture{this, [this] { m_drag.End(); }};
};
