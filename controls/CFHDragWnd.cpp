/*
 * Paints one header item in a borderless popup, using the header's own colours, font and DrawItem
 * so that the copy matches the item. It keeps only a pointer and reads the header at each paint,
 * so the header must outlive it; CFlatHeaderCtrl creates it and destroys it.
 */
#include "CFHDragWnd.h"

#include "CFlatHeaderCtrl.h"

#include <wx/dcbuffer.h>

CFHDragWnd::CFHDragWnd(CFlatHeaderCtrl *header, int item, const wxRect &screenRect)
    : wxPopupWindow(header->GetParent(), wxBORDER_NONE), m_header(header), m_item(item)
{
    // The buffered paint DC requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetSize(screenRect);
    Bind(wxEVT_PAINT, &CFHDragWnd::OnPaint, this);
}

void CFHDragWnd::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(m_header->m_clrBack));
    dc.Clear();
    const wxPen hilite(m_header->m_clrHilite);
    const wxPen shadow(m_header->m_clrShadow);
    dc.SetPen(hilite);
    dc.DrawLine(0, 0, client.x - 1, 0);
    dc.DrawLine(0, 0, 0, client.y - 1);
    dc.SetPen(shadow);
    dc.DrawLine(0, client.y - 1, client.x, client.y - 1);
    dc.DrawLine(client.x - 1, 0, client.x - 1, client.y - 1);
    dc.SetFont(m_header->GetFont());
    dc.SetTextBackground(m_header->m_clrBack);
    dc.SetTextForeground(m_header->m_clrText);
    // If the item no longer exists, only the frame is drawn.
    if (m_item >= 0 && m_item < m_header->GetItemCount())
        m_header->DrawItem(dc, wxRect(kHeaderSpacing, 0, client.x - 2 * kHeaderSpacing, client.y),
                           m_header->GetItem(m_item));
}
