// The toast: a borderless window above the others that shows a short notice
// for a given time and hides itself. It never takes the focus from the
// window the user types in. Each owner window has one toast, created on
// the first notice and reused (hidden between notices) for its lifetime;
// ShowToast is the way to show one.
#pragma once

#include "CMouseCapture.h"

#include <wx/popupwin.h>
#include <wx/timer.h>

#include <string>

class CToastDlg : public wxPopupWindow {
public:
    // Timer id of the notice's time.
    static constexpr int kTimerId = 7;

    explicit CToastDlg(wxWindow *owner);
    ~CToastDlg() override;

    // Gives the toast its text and size (the position stays) and restarts
    // its time.
    void SetUserMsg(const std::string &text, int width, int height, unsigned milliseconds);
    const std::string &GetUserMsg() const { return m_text; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }

private:
    void OnPaint(wxPaintEvent &event);
    void OnTimer(wxTimerEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);

    std::string m_text;
    wxTimer m_timer;
    wxPoint m_dragOffset;
    bool m_dragging = false;
    CMouseCapture m_capture{this, [this] { m_dragging = false; }};
};

// Shows a notice in the owner's toast: text (UTF-8), width and height in
// pixels, time in milliseconds. A toast already on screen takes the new
// text, size and time in place; otherwise it appears centred on the owner
// when the owner is shown, or on the primary screen when it is not (hidden
// to the tray). Returns the toast (owned by the owner window), or nullptr
// without an owner.
CToastDlg *ShowToast(wxWindow *owner, const std::string &text, int width, int height, unsigned milliseconds);

// The owner's toast, or nullptr before its first notice.
CToastDlg *FindToast(wxWindow *owner);
