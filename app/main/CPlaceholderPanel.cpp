/*
 * Draws a white page with the page's name and a grey note beneath it, and writes a log line when
 * asked to load its data.
 */
#include "CPlaceholderPanel.h"

#include "daily_log.h"
#include "skin_bitmap.h"

#include <wx/dcbuffer.h>

CPlaceholderPanel::CPlaceholderPanel(wxWindow *parent, std::string strName, CDailyLog &log)
    : CMainAreaPage(parent, std::move(strName)), m_log(log)
{
    // With this style the system does not erase the background, so OnPaint has to cover the whole
    // client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPlaceholderPanel::OnPaint, this);
}

void CPlaceholderPanel::InitData()
{
    m_log.WriteF("CPlaceholderPanel::InitData() %s 화면 준비중", Name().c_str());
}

void CPlaceholderPanel::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(SkinFont("", 14, true));
    dc.SetTextForeground(wxColour(103, 98, 241));
    const wxString title = wxString::FromUTF8(Name());
    const wxSize text = dc.GetTextExtent(title);
    // Centred across: a 200 wide title in an 800 wide panel starts at 300. The note below follows
    // the title's height plus 8.
    dc.DrawText(title, (size.x - text.x) / 2, size.y / 3);
    dc.SetFont(SkinFont("", 12, false));
    dc.SetTextForeground(wxColour(128, 128, 128));
    const wxString note = wxString::FromUTF8("화면 준비중");
    const wxSize noteSize = dc.GetTextExtent(note);
    dc.DrawText(note, (size.x - noteSize.x) / 2, size.y / 3 + text.y + 8);
}
