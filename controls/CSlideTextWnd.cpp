/*
 * Measures the text in the chosen font, gives its size and the client size to m_state, and draws
 * the text in the rectangles m_state hands back. Timer requests come back through StartTimer and
 * StopTimer; the ticks reach OnTimer, which passes their id to m_state and repaints when it
 * returns true. Create must come before SetText, which measures on the window.
 */
#include "CSlideTextWnd.h"

#include "skin_bitmap.h"

#include <wx/dcbuffer.h>

CSlideTextWnd::CSlideTextWnd()
    : m_startTimer(this, kSlideStartTimerId), m_stepTimer(this, kSlideStepTimerId), m_state(*this)
{
}

CSlideTextWnd::CSlideTextWnd(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size)
    : CSlideTextWnd()
{
    Create(parent, id, pos, size);
}

bool CSlideTextWnd::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size)
{
    // OnPaint fills the whole client area itself, and wxAutoBufferedPaintDC requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, wxBORDER_NONE, "CSlideTextWnd"))
        return false;
    Bind(wxEVT_PAINT, &CSlideTextWnd::OnPaint, this);
    Bind(wxEVT_TIMER, &CSlideTextWnd::OnTimer, this);
    return true;
}

CSlideTextWnd::~CSlideTextWnd()
{
    m_startTimer.Stop();
    m_stepTimer.Stop();
}

void CSlideTextWnd::SetTextFont(const std::string &face, int height, int weight)
{
    m_face = face;
    m_height = height;
    m_weight = weight;
}

void CSlideTextWnd::SetText(const std::string &text, int startDelayMs, int periodMs, int step)
{
    m_text = text;
    // The font is built only here. Weights from 600 up become bold: 400 gives normal, 700 bold.
    m_font = SkinFont(m_face, m_height, m_weight >= 600);
    wxClientDC dc(this);
    dc.SetFont(m_font);
    const wxSize extent = dc.GetTextExtent(wxString::FromUTF8(text));
    // m_state works with the client size of this moment; a later resize reaches it with the next
    // SetText.
    const wxSize client = GetClientSize();
    m_state.SetText(extent.x, extent.y, client.x, client.y, startDelayMs, periodMs, step);
    Refresh();
}

void CSlideTextWnd::StartTimer(int id, int periodMs)
{
    (id == kSlideStartTimerId ? m_startTimer : m_stepTimer).Start(periodMs);
}

void CSlideTextWnd::StopTimer(int id)
{
    (id == kSlideStartTimerId ? m_startTimer : m_stepTimer).Stop();
}

void CSlideTextWnd::OnTimer(wxTimerEvent &event)
{
    if (m_state.OnTimer(event.GetId()))
        Refresh(false);
}

void CSlideTextWnd::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(m_clrBack));
    dc.Clear();
    if (m_text.empty() || !m_font.IsOk())
        return;
    dc.SetFont(m_font);
    dc.SetTextForeground(m_clrText);
    const wxString text = wxString::FromUTF8(m_text);
    for (const SlideRect &r : {m_state.First(), m_state.Second()}) {
        if (!r.IsEmpty())
            dc.DrawLabel(text, wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                         wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
    }
}
