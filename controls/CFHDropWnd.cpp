/*
 * Cuts a popup to the outline of two arrows and fills it with one colour, leaving the shape to
 * form the marker.
 */
#include "CFHDropWnd.h"

#include "flat_header_model.h"

#include <wx/dcclient.h>
#include <wx/region.h>

CFHDropWnd::CFHDropWnd(wxWindow *header, int headerHeight) : wxPopupWindow(header->GetParent(), wxBORDER_NONE | wxFRAME_SHAPED)
{
    // For a header 21 high h is 41: the upper tip is at 9 and the lower at 31, so the header shows
    // between them.
    const int h = headerHeight + 20;
    SetSize(kWidth, h);
    const wxPoint down[] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
    const wxPoint up[] = {{4, h}, {4, h - 4}, {0, h - 4}, {6, h - 10}, {12, h - 4}, {8, h - 4}, {8, h}};
    wxRegion shape(7, down);
    shape.Union(wxRegion(7, up));
    SetShape(shape);
    Enable(false);
    Bind(wxEVT_PAINT, &CFHDropWnd::OnPaint, this);
}

void CFHDropWnd::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(kHeaderDropMarker.r, kHeaderDropMarker.g, kHeaderDropMarker.b)));
    dc.DrawRectangle(0, 0, kWidth, GetClientSize().y);
}
