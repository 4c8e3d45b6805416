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
#include "hover_button_state.h"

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
    bool IsButtonShown(int id) const;
    bool IsButtonEnabled(int id) const;
    // A press began over the button and is still held.
    bool IsButtonArmed(int id) const;
    // The skin file a button draws its cells from; empty until first shown.
    std::string ButtonPicture(int id) const;
    // Where a shown button lies on the screen; empty when it is not shown.
    wxRect ButtonScreenRect(int id) const;
    // Queues a click of a button, as a release over it gives.
    void PostButtonClick(int id);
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
    // The popup draws its buttons and finds them under the pointer itself:
    // a toolkit window for each would cost a kept popup several times what
    // the drawing does.
    struct PopupButton {
        wxRect rect;               // in the popup; one cell of the strip
        std::string picture;       // the skin file of the strip
        wxBitmap strip;            // decoded at the first paint (shared by the skin cache)
        HoverButtonState state;
        bool shown = false;
        bool enabled = true;
    };
    PopupButton *Button(int id);
    const PopupButton *Button(int id) const;
    PopupButton &EnsureButton(int id);
    void SetButtonPicture(PopupButton &button, const std::string &picture);
    void EnableButton(PopupButton &button, bool enable);
    // The shown button under a point of the popup, 0 when none.
    int ButtonAt(const wxPoint &at) const;
    // One pointer input to a button; true when it completes a click.
    bool ApplyToButton(int id, HoverInput input);
    void SetHoverButton(int id);
    void DrawButtons(wxDC &dc);
    void OnLeave(wxMouseEvent &event);
    void OnCaptureLost();
    // The memo box, made, styled and filled when first shown.
    Q_Edit &EnsureMemo();
    void StyleMemo();
    void LoadButtonPicture(int id, PopupButton &button);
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
    std::map<int, PopupButton> m_mapButtons;
    int m_nHoverButton = 0;   // the button under the pointer, 0: none
    int m_nPressedButton = 0; // the button a held press began on, 0: none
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
    // Held while the body moves the popup or a press on a button lasts.
    CMouseCapture m_capture{this, [this] { OnCaptureLost(); }};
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
