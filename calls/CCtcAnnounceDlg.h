// The native click-to-call announcement (dialog 215): the callee line as a
// marquee, the organisation line and the announcement below it. Shown by
// the main window's timer 9 at 340 x 200 and top-most; it closes (hides)
// itself 8 s later, or on its close button, and is reused by the next call.
#pragma once

#include "CBodyDrag.h"
#include "CSlideTextWnd.h"
#include "ICtcViews.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <memory>

class CCtcAnnounceDlg final : public wxFrame {
public:
    explicit CCtcAnnounceDlg(wxWindow *parent);

    // The texts of the next showing.
    void SetInfo(const CtcAnnouncement &info) { m_info = info; }
    // Shows the texts and (re)starts the auto-close timer with its full period.
    void ShowCtcInfo();
    bool IsAutoCloseRunning() const { return m_autoClose.IsRunning(); }
    const CtcAnnouncement &Info() const { return m_info; }

private:
    void CloseAnnouncement();
    void OnPaint(wxPaintEvent &event);

    CtcAnnouncement m_info;
    // Bitmap 241, under the grey frame.
    wxBitmap m_background;
    CSlideTextWnd *m_pMarquee = nullptr;
    wxStaticText *m_pOrg = nullptr;
    wxStaticText *m_pMent = nullptr;
    wxTimer m_autoClose;
    std::unique_ptr<CBodyDrag> m_drag;
};
