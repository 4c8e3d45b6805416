// The launcher's download bar: a bevelled bar drawn from one base colour on a
// background colour the owner chooses. The picture is made by
// PaintProgressBar and copied to the screen in one piece, and the background
// is never erased first, so the bar does not flicker.
#pragma once

#include "progress_bar_paint.h"

#include <wx/control.h>

class CProgressBar : public wxControl {
public:
    CProgressBar(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                 long style = wxBORDER_SIMPLE);

    // Stores the base colour, derives its shades and repaints at once.
    void SetBarColour(const wxColour &colour);
    void SetRange(int lower, int upper);
    void SetPos(int position);
    int GetPos() const { return m_position; }
    const ProgressBarShades &Shades() const { return m_shades; }

    // The picture the next paint shows, for the current client size.
    ProgressBarPicture CurrentPicture() const;

    // Fills the part that is not done; the owner sets it before the first
    // paint.
    wxColour m_clrBackground{255, 255, 255};

protected:
    wxSize DoGetBestClientSize() const override { return {100, 10}; }

private:
    void OnPaint(wxPaintEvent &event);

    ProgressBarShades m_shades;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
};
