#include "CSmsSymbolsDlg.h"

#include "message_edit_target.h"
#include "symbol_chars.h"
#include "ScreenPlacement.h"

#include "CHoverButton.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>

CSmsSpecialCharDlg::CSmsSpecialCharDlg(wxWindow *parent, IMessageEditTarget *target)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("특수문자"), wxDefaultPosition, wxSize(259, 214),
               wxBORDER_SIMPLE),
      m_target(target)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Children keep the places given them: without this a top-level window
    // stretches a lone child (the close button) over its whole area.
    SetAutoLayout(true);
    // SetClientSize on a fixed-size dialog not yet shown leaves it 1x1 once
    // shown; the window's own size is kept instead.
    SetSize(259, 214);
    if (parent)
        MoveOnScreen(*this, parent->GetScreenPosition() + wxPoint(100, 210));
    m_pClose = new CHoverButton(this, 1123, wxPoint(233, 10), wxSize(16, 16));
    m_pClose->LoadBitmap(std::string_view(kTitleCloseSkin));
    m_pClose->SetSize(233, 10, 16, 16);
    m_pClose->SetToolTipText(std::string("닫기"));
    m_pClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnClose(); });
    Bind(wxEVT_PAINT, &CSmsSpecialCharDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) { ClickAt(event.GetPosition()); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &) {
        m_bDragging = false;
        m_capture.Release();
    });
    Bind(wxEVT_MOTION, &CSmsSpecialCharDlg::OnMotion, this);
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN)
            event.Skip();
    });
}

void CSmsSpecialCharDlg::OnBnClicked_btnClose()
{
    Hide();
}

void CSmsSpecialCharDlg::ClickAt(const wxPoint &pt)
{
    const int nIndex = SpecialCharAt(pt.x, pt.y);
    if (nIndex >= 0 && m_target)
        m_target->InsertAtCaret(std::string(SpecialChars()[static_cast<size_t>(nIndex)]));
    // Every click, on a symbol or not, also moves the window.
    m_bDragging = true;
    m_dragFrom = pt;
    m_capture.Capture();
}

void CSmsSpecialCharDlg::OnMotion(wxMouseEvent &event)
{
    const bool bOnCell = SpecialCharAt(event.GetX(), event.GetY()) >= 0;
    SetCursor(bOnCell ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    if (m_bDragging && event.LeftIsDown())
        Move(GetPosition() + event.GetPosition() - m_dragFrom);
}

void CSmsSpecialCharDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(96, 55, 182)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(10, 34, size.x - 20, size.y - 44);
    dc.SetFont(wxFont(wxFontInfo(10).Bold().FaceName("NanumGothic")));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxString::FromUTF8("특수문자"), 14, 9);
    dc.SetFont(wxFont(wxFontInfo(9).FaceName("NanumGothic")));
    dc.SetTextForeground(wxColour(60, 60, 60));
    for (int i = 0; i < kSpecialCharCount; ++i) {
        const SpecialCharCell cell = SpecialCharCellRect(i);
        dc.DrawLabel(wxString::FromUTF8(std::string(SpecialChars()[static_cast<size_t>(i)])),
                     wxRect(cell.x - 2, cell.y - 2, cell.w + 4, cell.h + 4), wxALIGN_CENTER);
    }
}
