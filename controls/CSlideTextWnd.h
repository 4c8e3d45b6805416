// One line of text; a text wider than the window scrolls endlessly to the
// left after a start delay, a second copy following the first one gap
// behind. The caller popup and the click-to-call announcement show the
// caller line in it.
#pragma once

#include "slide_text_state.h"

#include <wx/font.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <string>

class CSlideTextWnd : public wxWindow, private ISlideTimerHost {
public:
    CSlideTextWnd();
    CSlideTextWnd(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size);
    ~CSlideTextWnd() override;

    // Face (UTF-8), GDI height in pixels and weight (400 normal, 700 bold);
    // they show from the next SetText on.
    void SetTextFont(const std::string &face, int height, int weight);
    // Shows a new text and restarts the movement from the left after the
    // start delay (when the text is wider than the window).
    void SetText(const std::string &text, int startDelayMs, int periodMs = SlideTextState::kDefaultPeriodMs,
                 int step = SlideTextState::kDefaultStep);

    const SlideTextState &State() const { return m_state; }
    bool IsSliding() const { return m_stepTimer.IsRunning(); }
    wxColour m_clrBack{255, 255, 255};
    wxColour m_clrText{0, 0, 0};

private:
    void StartTimer(int id, int periodMs) override;
    void StopTimer(int id) override;
    void OnTimer(wxTimerEvent &event);
    void OnPaint(wxPaintEvent &event);

    std::string m_face = "돋움";
    int m_height = 12;
    int m_weight = 400;
    std::string m_text;
    wxFont m_font;
    wxTimer m_startTimer;
    wxTimer m_stepTimer;
    SlideTextState m_state;
};
