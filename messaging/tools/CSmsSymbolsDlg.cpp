#include "CSmsSymbolsDlg.h"

#include "message_edit_target.h"
#include "symbol_chars.h"
#include "ScreenPlacement.h"

#include "CHoverButton.h"
#include "OwnWindowKeys.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>

CSmsSpecialCharDlg::CSmsSpecialCharDlg(wxWindow *parent, IMessageEditTarget *target)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("특수문자"), wxDefaultPosition, wxSize(259, 214),
               wxBORDER_NONE),
      m_target(target), m_background(LoadSkinBitmap(IDB_SYMBOLS_BACKGROUND))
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
    // Enter and Escape end it as a dialog's own OK and Cancel do: hidden,
    // kept for the next opening.
    OkOnEnterCancelOnEscape(*this, [this] { Hide(); }, [this] { Hide(); });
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
    // The frame's purple where the picture is missing.
    dc.SetBackground(wxBrush(wxColour(96, 55, 182)));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
}
