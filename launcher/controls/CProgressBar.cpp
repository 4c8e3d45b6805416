/*
 * Keeps a range, a position and a set of shades, and renders them into one pixel picture for each
 * paint. The setters only change this state and ask for a repaint; CurrentPicture computes the
 * picture from it and the client size, and OnPaint copies that to the screen.
 */
#include "CProgressBar.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

Rgb ToRgb(const wxColour &colour)
{
    return {colour.Red(), colour.Green(), colour.Blue()};
}

} // namespace

CProgressBar::CProgressBar(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "CProgressBar");
    SetBarColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    Bind(wxEVT_PAINT, &CProgressBar::OnPaint, this);
}

void CProgressBar::SetBarColour(const wxColour &colour)
{
    m_shades = MakeProgressBarShades(ToRgb(colour), ToRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)),
                                     ToRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    Refresh(false);
    // Paints now instead of waiting for the event loop, so the new colour shows even while the
    // caller is busy.
    Update();
}

void CProgressBar::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // std::clamp needs an upper bound not below the lower one. A range of 10 to 5 thus pins the
    // position to 10, while a position of 80 in a new range of 0 to 50 becomes 50.
    m_position = std::clamp(m_position, lower, std::max(lower, upper));
    Refresh(false);
}

void CProgressBar::SetPos(int position)
{
    position = std::clamp(position, m_lower, std::max(m_lower, m_upper));
    // Repeated reports of the same position cost no repaint.
    if (position == m_position)
        return;
    m_position = position;
    Refresh(false);
}

ProgressBarPicture CProgressBar::CurrentPicture() const
{
    const wxSize size = GetClientSize();
    return PaintProgressBar(size.x, size.y, ProgressDoneWidth(m_lower, m_upper, m_position, size.x), m_shades,
                            ToRgb(m_clrBackground));
}

void CProgressBar::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    const ProgressBarPicture picture = CurrentPicture();
    if (picture.width <= 0 || picture.height <= 0)
        return;
    // False leaves the image memory uncleared, because the loop below overwrites it. That relies
    // on the picture holding width times height pixels, row by row.
    wxImage image(picture.width, picture.height, false);
    unsigned char *out = image.GetData();
    for (const Rgb &pixel : picture.pixels) {
        *out++ = pixel.r;
        *out++ = pixel.g;
        *out++ = pixel.b;
    }
    dc.DrawBitmap(wxBitmap(image), 0, 0, false);
}
