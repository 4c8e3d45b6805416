// The HTML caller popup, chosen by the option CidType 2: a borderless,
// top-most window that shows one of the program's caller pages, fills it
// through the page functions and answers the clicks of its elements. It
// shows itself only once its page has been filled; the manager owns it.
#pragma once

#include "CMouseCapture.h"
#include "ICidHtmlPopupView.h"
#include "cid_html_popup.h"
#include "cid_page_drag.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <string>

class CDailyLog;
class CWebWindow;
struct BridgeRequest;

class CCidThankyouDlg final : public wxFrame, public ICidHtmlPopupView {
public:
    static constexpr int kCidClass = 2;
    static constexpr int TIMER_CID_AUTO_CLOSE = 2;
    static constexpr int TIMER_CALL_END_COUNTDOWN = 34;

    using AiScriptOpener = std::function<void(int64_t llLogNo, int nIndex, int nFlag)>;
    // Starts a call to the peer from the dial pad's caller number.
    using ClickToCallRequester = std::function<void(const std::string &strPeerPhone)>;

    // notify receives UM_CID_WINDOW_CLOSE and UM_CID_NORMAL_STATE.
    CCidThankyouDlg(CidHtmlPopupData &data, wxEvtHandler *notify, CDailyLog &log, AiScriptOpener openAiScript);
    ~CCidThankyouDlg() override;

    // ---- ICidHtmlPopupView ----
    void ShowCidThankyouInfo(int bInit) override;
    void ShowAt(CidPoint at, CidSize size) override;
    void BringToTop() override;
    bool IsVisible() const override { return IsShown(); }
    CidPoint GetPosition() const override;
    void SetRecordButton(int nState) override;
    void StartRecordingGif() override;
    void StopRecordingGif() override;
    void WebCid_Show_CallEndMent(int nExecTime, int nNotiTime) override;
    void WebCid_Set_CallEndTime(int nExecTime, int nNotiTime) override;
    void WebCid_Disable_CallExtend() override;
    void WebCid_Hide_CallStatusNormalBtn() override;

    // The manager is done with the window: it hides now and goes once no
    // page script of it is running; nothing of the popup's data is read
    // after this.
    void Release();

    // Without it the page's call button only logs.
    void SetClickToCallRequester(ClickToCallRequester request) { m_requestCall = std::move(request); }

    CWebWindow &Web() const { return *m_web; }
    const std::string &CidAlarmUrl() const { return m_strCidAlarmUrl; }

private:
    void OnDocumentComplete(const std::string &url);
    // The page operations of one fill; 0 when the kind's function ran.
    int RunPagePlan(bool init);
    int CallLogged(const std::string &function, const std::vector<PageArg> &args);
    void OnPageRequest(const BridgeRequest &request);
    void OnTimer(wxTimerEvent &event);
    // WebKit keeps the pointer's events to itself; once the page reports a
    // press on its drag area the window takes the pointer until release.
    void BeginDrag();
    void FollowPointer();
    void EndDrag();
    void PostToManager(unsigned message);

    CidHtmlPopupData &m_data;
    wxEvtHandler *m_pNotify;
    CDailyLog &m_log;
    AiScriptOpener m_openAiScript;
    ClickToCallRequester m_requestCall;
    CWebWindow *m_web = nullptr;
    std::string m_strCidAlarmUrl;
    wxTimer m_timerAutoClose;
    wxTimer m_timerCountdown;
    bool m_bReleased = false;
    CidPageDrag m_drag;
    // Held while the page drags the popup.
    CMouseCapture m_capture{this, [this] { m_drag.End(); }};
};

// The manager's handle of one HTML popup window. The manager may end a
// popup while that popup waits for its page inside a script call (posted
// messages run there); the window then goes when the call has returned.
class CCidThankyouView final : public ICidHtmlPopupView {
public:
    explicit CCidThankyouView(CCidThankyouDlg *dlg) : m_dlg(dlg) {}
    ~CCidThankyouView() override { m_dlg->Release(); }
    CCidThankyouView(const CCidThankyouView &) = delete;
    CCidThankyouView &operator=(const CCidThankyouView &) = delete;

    CCidThankyouDlg &Dlg() const { return *m_dlg; }

    void ShowCidThankyouInfo(int bInit) override { m_dlg->ShowCidThankyouInfo(bInit); }
    void ShowAt(CidPoint at, CidSize size) override { m_dlg->ShowAt(at, size); }
    void BringToTop() override { m_dlg->BringToTop(); }
    bool IsVisible() const override { return m_dlg->IsVisible(); }
    CidPoint GetPosition() const override { return m_dlg->GetPosition(); }
    void SetRecordButton(int nState) override { m_dlg->SetRecordButton(nState); }
    void StartRecordingGif() override { m_dlg->StartRecordingGif(); }
    void StopRecordingGif() override { m_dlg->StopRecordingGif(); }
    void WebCid_Show_CallEndMent(int e, int n) override { m_dlg->WebCid_Show_CallEndMent(e, n); }
    void WebCid_Set_CallEndTime(int e, int n) override { m_dlg->WebCid_Set_CallEndTime(e, n); }
    void WebCid_Disable_CallExtend() override { m_dlg->WebCid_Disable_CallExtend(); }
    void WebCid_Hide_CallStatusNormalBtn() override { m_dlg->WebCid_Hide_CallStatusNormalBtn(); }

private:
    CCidThankyouDlg *m_dlg;
};
