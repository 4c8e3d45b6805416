// The native caller popup: a skinned, top-most window without a frame that
// shows one call, message or AI memo, filled by the popup manager. It never
// takes the focus when it appears and never closes itself: its close button
// and its auto-close time ask the manager (UM_CID_WINDOW_CLOSE).
//
// Texts are drawn as plain text, never as markup. The windows its buttons
// open (address entry, message compose, memos, histories, transcript,
// recording, line state) come with their own windows; until then each
// button only logs. The call-extension and forced-end buttons open their
// windows over the popup.
#pragma once

#include "CMouseCapture.h"
#include "ICidPopupView.h"
#include "cid_buttons.h"
#include "cid_layout.h"
#include "cid_marquee.h"
#include "cid_popup_data.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <string>

class CCallExtendDlg;
class CCallForceEndDlg;
class CDailyLog;
class CTellaneService;
class CHoverButton;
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

    // The address-book button's action; without one the button only logs.
    void SetAddressButtonHandler(std::function<void(const CidPopupData &)> handler)
    {
        m_onAddressButton = std::move(handler);
    }
    // The message buttons' action (1203, 1204): the conversation of the
    // message; without one the buttons only log.
    void SetChatButtonHandler(std::function<void(const CidPopupData &)> handler) { m_onChatButton = std::move(handler); }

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

    // The service its call-extension and forced-end windows ask; null: the
    // buttons only log.
    void SetCallEndService(CTellaneService *service) { m_pCallEndService = service; }
    // The extension button's and the forced-end button's windows, each
    // replacing one it opened before; null when there is no service.
    CCallExtendDlg *OpenCallExtend();
    CCallForceEndDlg *OpenCallForceEnd();

private:
    void CreateControls();
    CidLayoutInput LayoutInput() const;
    wxSize DesignedSize() const;
    CHoverButton &EnsureButton(int id);
    void LoadButtonPicture(CHoverButton &button);
    void StartMarquee();
    wxFont FontOf(int kind) const;
    void OnPaint(wxPaintEvent &event);
    void OnButton(wxCommandEvent &event);
    void OnTimer(wxTimerEvent &event);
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
    CTellaneService *m_pCallEndService = nullptr;
    // Children of the popup: they go with it.
    CCallExtendDlg *m_pCallExtendDlg = nullptr;
    CCallForceEndDlg *m_pCallForceEndDlg = nullptr;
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
    std::function<void(const CidPopupData &)> m_onAddressButton;
    std::function<void(const CidPopupData &)> m_onChatButton;
    // Held while the body moves the popup.
    CMouseCapture m_capture{this, [this] { m_bDragging = false; }};
};
