// The slim top-most bar that stands for the main window in mini mode. Its
// buttons bring the main window forward with a panel or page; unpinned, it
// slides up out of sight and comes back when the pointer touches the top
// edge of the screen. Its left edge and pin state are kept per user.
#pragma once

#include "CMouseCapture.h"
#include "MiniBarPlacement.h"

#include <wx/frame.h>
#include <wx/timer.h>

class CHalvickDlg;
class CHoverButton;

class CMiniModeDlg final : public wxFrame {
public:
    static constexpr int TIMER_SLIDE = 5;
    static constexpr int TIMER_WATCH = 6;
    static constexpr int IDC_BTN_PIN = 1006;
    static constexpr int IDC_BTN_NORMAL_MODE = 1008;
    static constexpr int IDC_BTN_CLOSE = 1123;

    explicit CMiniModeDlg(CHalvickDlg &host);
    ~CMiniModeDlg() override;

    // Places the bar at its remembered place, top-most, and shows it.
    void RestorePos();
    void SetPin(bool bPinned);
    bool IsPinned() const { return m_bPinned; }

private:
    void OnButton(wxCommandEvent &event);
    void OnTimer(wxTimerEvent &event);
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void StorePosition();
    void StartSlide();
    bool IsMiniMode() const;
    std::string UserID() const;

    CHalvickDlg &m_host;
    bool m_bPinned = false;
    CHoverButton *m_pBtnPin = nullptr;
    wxTimer m_timerWatch;
    wxTimer m_timerSlide;
    MiniBarWatch m_watch;
    wxPoint m_ptDrag;
    // Held while the body moves the bar; a drag cut short keeps the place reached.
    CMouseCapture m_capture{this, [this] { StorePosition(); }};
};
