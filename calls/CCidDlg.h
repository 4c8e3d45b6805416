// The native caller popup: a skinned, top-most window without a frame that
// shows one call, message or AI memo, filled by the popup manager. It never
// takes the focus when it appears and never closes itself: its close button
// and its auto-close time ask the manager (UM_CID_WINDOW_CLOSE).
//
// Texts are drawn as plain text, never as markup. Its buttons lead to the
// main window's roads through the popup commands (CCidPopupCommands) that
// the HTML popup shares; the call-extension and forced-end buttons, and the
// countdown once the end is near, open their windows over the popup.
#pragma once

#include "CCidCallEndWindows.h"
#include "CMouseCapture.h"
#include "CCidPopupStacking.h"
#include "ICidPopupView.h"
#include "cid_buttons.h"
#include "cid_layout.h"
#include "cid_marquee.h"
#include "cid_popup_commands.h"
#include "cid_popup_data.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <string>

class CCallExtendDlg;
class CCallForceEndDlg;
class CDailyLog;
class CTellaneService;
class CHoverButton;
class ICidPopupActions;
class CQDBManager;
class Q_Edit;

class CCidDlg final : public wxFrame, public ICidPopupView {
public:
    static constexpr int TIMER_CID_AUTO_CLOSE = 2;
    static constexpr int TIMER_CALL_END_COUNTDOWN = 34;
    static constexpr int TIMER_MARQUEE_START = 901;
    static constexpr int TIMER_MARQUEE_STEP = 902;

    // data outlives the window (the manager owns both); notify receives the
    // posted messages; db serves the memo pages and the recording id.
    CCidDlg(CidPopupData &data, wxEvtHandler *notify, CQDBManager &db, CDailyLog &log);
    ~CCidDlg() override;

    // Where the buttons lead (the main window's roads); without it they do
    // nothing.
    void SetPopupActions(ICidPopupActions *actions);
    // The manager is done with the popup: it hides now and goes once no
    // handler of it is running (a box it shows, a request it waits for);
    // nothing of the popup's data is read after this.
    void Release();

    // ---- ICidPopupView ----
    void SetCidStyle(int nSizeIndex, int nTitleIndex, int nIconVariant) override;
    void SetCidSize(int nSizeIndex) override;
    void LayoutCidWindow() override;
    void ShowCidInfo() override;
    void ShowAt(CidPoint at, CidSize size) override;
    void BringToTop() override;
    bool IsVisible() const override { return IsShown(); }
    CidPoint GetPosition() const override;
    void SetRecordButton(int nState) override;
    void StartRecordingGif() override;
    void StopRecordingGif() override;
    void ShowCallEndNotice(int nExecTime, int nNotiTime) override;
    void SetCallEndTime(int nExecTime, int nNotiTime) override;
    void DisableCallExtend() override;
    void HideNormalStateButton() override;

    // What a window test reads.
    const CidPopupData &Data() const { return m_data; }
    const CidButtons &Buttons() const { return m_buttons; }
    // A button, null until it was first shown.
    CHoverButton *Button(int id) const;
    bool IsButtonShown(int id) const;
    std::string MemoText() const;
    bool AutoCloseArmed() const { return m_timerAutoClose.IsRunning(); }

    bool AcceptsFocus() const override { return false; }

    // The service its call-extension and forced-end windows ask; without it
    // those buttons open nothing.
    void SetCallEndService(CTellaneService *service) { m_callEnd.SetService(service); }
    // The extension button's and the forced-end button's windows, each
    // replacing one it opened before; null when there is no service.
    CCallExtendDlg *OpenCallExtend();
    CCallForceEndDlg *OpenCallForceEnd();
    const CCidCallEndWindows &CallEndWindows() const { return m_callEnd; }
    int ElapsedSeconds() const { return m_nElapsedSec; }

    // The button's action, as a click runs it.
    void OnBnClicked(int id);
    void OnBnClicked_btnSetRecordStartStop();

private:
    void CreateControls();
    CidLayoutInput LayoutInput() const;
    wxSize DesignedSize() const;
    CHoverButton &EnsureButton(int id);
    // The memo box, made, styled and filled when first shown.
    Q_Edit &EnsureMemo();
    void StyleMemo();
    void LoadButtonPicture(CHoverButton &button);
    void StartMarquee();
    wxFont FontOf(int kind) const;
    void OnPaint(wxPaintEvent &event);
    void OnButton(wxCommandEvent &event);
    void OnTimer(wxTimerEvent &event);
    void OnCountdownTick();
    void OnBnClicked_btnNormalState();
    CidPopupFacts Facts() const;
    // A box of the popup (caption "HV 누리벨 Plus"); its answer.
    int PopupBox(const std::string &text, long style);
    // Marks a handler that may run a nested event loop: a release meanwhile
    // waits for its end.
    class BusyScope {
    public:
        explicit BusyScope(CCidDlg &dlg) : m_dlg(dlg) { ++m_dlg.m_nBusy; }
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        CCidDlg &m_dlg;
    };
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnClose(wxCloseEvent &event);
    void PageMemo(char direction);
    void PostToManager(unsigned message);
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    CidPopupData &m_data;
    wxEvtHandler *m_pNotify;
    CQDBManager &m_db;
    CDailyLog &m_log;

    int m_nIconVariant = 0;
    bool m_bStyled = false;
    CidButtons m_buttons;
    bool m_bButtonsDecided = false;
    std::map<int, CHoverButton *> m_mapButtons;
    Q_Edit *m_pMemo = nullptr;
    // The text fonts of the current size, by CidText.
    std::map<int, wxFont> m_fonts;
    wxBitmap m_bmpBackground;
    wxBitmap m_bmpIcon;
    wxBitmap m_bmpBadge;
    wxBitmap m_bmpMarker;
    bool m_bMarkerShown = false;

    // Call-end area.
    int m_nElapsedSec = 0;
    bool m_bCallEndWarning = false;
    bool m_bCallExtendCancelled = false;
    CCidCallEndWindows m_callEnd;
    bool m_bCallEndAreaShown = false;
    bool m_bCallEndFirstSkip = false;
    std::string m_strCallEndText;

    wxTimer m_timerAutoClose;
    wxTimer m_timerCountdown;
    CidMarquee m_marquee;
    wxTimer m_timerMarqueeStart;
    wxTimer m_timerMarqueeStep;
    bool m_bDragging = false;
    wxPoint m_ptDragOffset;
    std::unique_ptr<CCidPopupCommands> m_pCommands;
    int m_nBusy = 0;
    bool m_bReleased = false;
    // Held while the body moves the popup.
    CMouseCapture m_capture{this, [this] { m_bDragging = false; }};
};

// The manager's handle of one native popup: ending it releases the window,
// which goes once no handler of it runs. Its place and its stacking go
// through the manager's stacking, which gives the window only what changes.
class CCidDlgView final : public ICidPopupView {
public:
    CCidDlgView(CCidDlg *dlg, CCidPopupStacking &stacking)
        : m_dlg(dlg), m_stacking(stacking), m_nId(dlg->Data().nPopupId)
    {
        m_stacking.Add(Id(), *m_dlg);
    }
    ~CCidDlgView() override
    {
        m_stacking.Remove(Id());
        m_dlg->Release();
    }
    CCidDlgView(const CCidDlgView &) = delete;
    CCidDlgView &operator=(const CCidDlgView &) = delete;

    CCidDlg &Dlg() const { return *m_dlg; }

    void SetCidStyle(int s, int t, int i) override { m_dlg->SetCidStyle(s, t, i); }
    void SetCidSize(int s) override { m_dlg->SetCidSize(s); }
    void LayoutCidWindow() override { m_dlg->LayoutCidWindow(); }
    void ShowCidInfo() override { m_dlg->ShowCidInfo(); }
    void ShowAt(CidPoint at, CidSize size) override { m_stacking.Place(Id(), at, size); }
    void BringToTop() override { m_stacking.Raise(Id()); }
    bool IsVisible() const override { return m_stacking.IsPlaced(Id()); }
    CidPoint GetPosition() const override { return m_stacking.PositionOf(Id()); }
    void SetRecordButton(int n) override { m_dlg->SetRecordButton(n); }
    void StartRecordingGif() override { m_dlg->StartRecordingGif(); }
    void StopRecordingGif() override { m_dlg->StopRecordingGif(); }
    void ShowCallEndNotice(int e, int n) override { m_dlg->ShowCallEndNotice(e, n); }
    void SetCallEndTime(int e, int n) override { m_dlg->SetCallEndTime(e, n); }
    void DisableCallExtend() override { m_dlg->DisableCallExtend(); }
    void HideNormalStateButton() override { m_dlg->HideNormalStateButton(); }

private:
    uint64_t Id() const { return m_nId; }

    CCidDlg *m_dlg;
    CCidPopupStacking &m_stacking;
    uint64_t m_nId;
};
