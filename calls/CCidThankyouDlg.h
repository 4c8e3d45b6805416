// The HTML caller popup, chosen by the option CidType 2: a borderless,
// top-most window that shows one of the program's caller pages, fills it
// through the page functions and answers the clicks of its elements through
// the popup commands it shares with the native popup. Page calls never wait
// for the page: a fill is sent once the page has loaded, from the popup's
// data as it is then, and the window shows itself only once that fill ran.
// The manager owns it.
#pragma once

#include "CCidCallEndWindows.h"
#include "CMouseCapture.h"
#include "ICidHtmlPopupView.h"
#include "cid_html_popup.h"
#include "cid_page_drag.h"
#include "cid_popup_commands.h"
#include "web_text.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;
class CTellaneService;
class CWebWindow;
class ICidPopupActions;
struct BridgeRequest;

class CCidThankyouDlg final : public wxFrame, public ICidHtmlPopupView {
public:
    static constexpr int kCidClass = 2;
    static constexpr int TIMER_CID_AUTO_CLOSE = 2;
    static constexpr int TIMER_CALL_END_COUNTDOWN = 34;

    // notify receives UM_CID_WINDOW_CLOSE and UM_CID_NORMAL_STATE; db
    // serves the memo pages and the recording id.
    CCidThankyouDlg(CidHtmlPopupData &data, wxEvtHandler *notify, CQDBManager &db, CDailyLog &log);
    ~CCidThankyouDlg() override;

    // Where the page's buttons lead; without it they do nothing.
    void SetPopupActions(ICidPopupActions *actions);
    // The service the extension and forced-end windows ask; without it they
    // do not open.
    void SetCallEndService(CTellaneService *service) { m_callEnd.SetService(service); }

    // ---- ICidHtmlPopupView ----
    void ShowCidThankyouInfo(int bInit) override;
    void ShowAt(CidPoint at, CidSize size) override;
    void BringToTop() override;
    CidPoint GetPosition() const override;
    void SetRecordButton(int nState) override;
    void StartRecordingGif() override;
    void StopRecordingGif() override;
    void WebCid_Show_CallEndMent(int nExecTime, int nNotiTime) override;
    void WebCid_Set_CallEndTime(int nExecTime, int nNotiTime) override;
    void WebCid_Disable_CallExtend() override;
    void WebCid_Hide_CallStatusNormalBtn() override;

    // The manager is done with the window: it hides now and goes once no
    // handler of it runs and the page has answered every call; nothing of
    // the popup's data is read after this.
    void Release();

    // A click on a page element, as the page reports it.
    void OnPageClick(const std::string &id);

    // The page area; only once the alarm page has been asked for.
    CWebWindow &Web() const { return *m_web; }
    bool HasPageArea() const { return m_web != nullptr; }
    const std::string &CidAlarmUrl() const { return m_strCidAlarmUrl; }
    // The alarm page has loaded and its fill went out.
    bool IsPageFilled() const { return m_bPageReady; }
    const CCidCallEndWindows &CallEndWindows() const { return m_callEnd; }

private:
    // Makes the web view when the popup has none yet and loads the alarm
    // page into it.
    void LoadAlarmPage();
    void OnDocumentComplete(const std::string &url);
    // The page calls of one fill (init: the page has just loaded) from the
    // data as it is now; the fill's main call decides whether the window
    // shows.
    void SendPagePlan(bool init);
    void OnFilled(int nRet);
    // A page call of a command: sent now once the page is filled, else
    // after the fill (a refresh before then supersedes it: the fill shows
    // the data as it is by then).
    void PageCommand(const std::string &function, const std::vector<PageArg> &args = {},
                     std::function<void(int)> done = {});
    // Logs a failed result of the page call.
    std::function<void(int)> LogFailure(const std::string &function);
    void OnPageRequest(const BridgeRequest &request);
    void OnTimer(wxTimerEvent &event);
    CidPopupFacts Facts() const;
    int PopupBox(const std::string &text, long style);
    void PageMemo(char direction);
    void OnBnClicked_btnSetRecordStartStop();
    void OnBnClicked_btnCallStatusNormal();
    void OpenCallExtend();
    void OpenCallForceEnd();
    void DestroyWhenIdle();
    class BusyScope {
    public:
        explicit BusyScope(CCidThankyouDlg &dlg) : m_dlg(dlg) { ++m_dlg.m_nBusy; }
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        CCidThankyouDlg &m_dlg;
    };
    // WebKit keeps the pointer's events to itself; once the page reports a
    // press on its drag area the window takes the pointer until release.
    void BeginDrag();
    void FollowPointer();
    void EndDrag();
    void PostToManager(unsigned message);

    struct PendingCall {
        std::string function;
        std::vector<PageArg> args;
        std::function<void(int)> done;
    };

    CidHtmlPopupData &m_data;
    wxEvtHandler *m_pNotify;
    CQDBManager &m_db;
    CDailyLog &m_log;
    std::unique_ptr<CCidPopupCommands> m_pCommands;
    CCidCallEndWindows m_callEnd;
    // Made when the alarm page is first loaded.
    CWebWindow *m_web = nullptr;
    std::string m_strCidAlarmUrl;
    bool m_bLoadAsked = false;
    bool m_bPageReady = false;
    std::vector<PendingCall> m_afterFill;
    wxTimer m_timerAutoClose;
    // The display time counts from when the user first sees the popup, not
    // from its event: a page that loads slowly does not eat it.
    bool m_bAutoCloseOnShow = false;
    wxTimer m_timerCountdown;
    int m_nBusy = 0;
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
