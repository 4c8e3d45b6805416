/*
 * Shows a grid of twelve radios with icons and reports the choice through m_answer. OK, Cancel,
 * Escape and closing the window all follow the same path: drop the stay-on-top style, hide, then
 * answer once. The dialog is not destroyed, so its owner can select another index and show it
 * again.
 */
#include "CProgramUserOptUserCustomMentIcon.h"

#include "CHoverButton.h"
#include "guide_icons.h"
#include "MarkOnlyRadio.h"
#include "skin_bitmap.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>

namespace {

// Three columns by four rows give the twelve places that RadioPos hands out.
constexpr int kColumns[] = {34, 137, 239};
constexpr int kRows[] = {88, 168, 248, 328};
const wxColour kBand(92, 91, 215);

} // namespace

CProgramUserOptUserCustomMentIcon::CProgramUserOptUserCustomMentIcon(wxWindow *owner, int selected, AnswerFn answer)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8("아이콘 선택"), wxDefaultPosition, wxSize(360, 454),
               wxBORDER_SIMPLE | wxSTAY_ON_TOP),
      m_answer(std::move(answer))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    for (int i = 0; i < 12; ++i) {
        // Only the first radio has wxRB_GROUP, so the other eleven join its group and exclude one
        // another.
        m_radios[static_cast<size_t>(i)] =
            new wxRadioButton(this, IDC_RADIO_FIRST + i, wxEmptyString, RadioPos(i), wxSize(16, 16), i == 0 ? wxRB_GROUP : 0);
        MakeRadioMarkOnly(*m_radios[static_cast<size_t>(i)]);
        m_radios[static_cast<size_t>(i)]->Bind(wxEVT_RADIOBUTTON,
                                              [this, i](wxCommandEvent &) { SetSelectedIndex(i); });
    }
    auto *ok = new CHoverButton(this, IDC_OK, wxPoint(87, 408), wxSize(86, 26));
    ok->LoadBitmap("options_btn_ok.png");
    auto *cancel = new CHoverButton(this, IDC_CANCEL, wxPoint(183, 408), wxSize(86, 26));
    cancel->LoadBitmap("options_btn_cancel.png");
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedOk(); }, IDC_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedCancel(); }, IDC_CANCEL);
    // The close event is handled without destroying the dialog, because the owner keeps its
    // pointer for the next choice.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { OnBnClickedCancel(); });
    // Escape cancels. Enter is swallowed, so it does not press a button; other keys pass on.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            OnBnClickedCancel();
        else if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER)
            event.Skip();
    });
    Bind(wxEVT_PAINT, &CProgramUserOptUserCustomMentIcon::OnPaint, this);
    SetSelectedIndex(selected);
}

wxPoint CProgramUserOptUserCustomMentIcon::RadioPos(int index) const
{
    // Fills row by row, for indexes 0 to 11: index 7 is column 1, row 2, which is (137, 248).
    return wxPoint(kColumns[index % 3], kRows[index / 3]);
}

void CProgramUserOptUserCustomMentIcon::SetSelectedIndex(int index)
{
    // A toolkit group always holds one selection: no index shows the first.
    m_radios[static_cast<size_t>(index >= 0 && index < 12 ? index : 0)]->SetValue(true);
}

int CProgramUserOptUserCustomMentIcon::SelectedIndex() const
{
    for (int i = 0; i < 12; ++i)
        if (m_radios[static_cast<size_t>(i)]->GetValue())
            return i;
    return -1;
}

void CProgramUserOptUserCustomMentIcon::OnBnClickedOk()
{
    const std::string key = GuideIconKeyAt(SelectedIndex());
    // The style goes before the dialog hides and the owner sets it again before showing. The
    // answer comes last, since the owner then unlocks its window.
    SetWindowStyleFlag(GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
    Hide();
    if (m_answer)
        m_answer(true, key);
}

void CProgramUserOptUserCustomMentIcon::OnBnClickedCancel()
{
    SetWindowStyleFlag(GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
    Hide();
    if (m_answer)
        m_answer(false, {});
}

void CProgramUserOptUserCustomMentIcon::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kBand));
    dc.DrawRectangle(0, 0, 360, 40);
    dc.SetFont(SkinFont("돋움", 13, true));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxString::FromUTF8("친절 안내 아이콘 선택"), 14, 12);
    dc.SetFont(SkinFont("돋움", 12, false));
    dc.SetTextForeground(wxColour(90, 90, 90));
    dc.DrawText(wxString::FromUTF8("안내 멘트와 함께 표시할 아이콘을 선택해 주세요."), 14, 50);
    for (int i = 0; i < 12; ++i) {
        const wxBitmap icon = LoadSkinBitmap(GuideIconSkinName(kGuideIconKeys[static_cast<size_t>(i)]));
        const wxPoint at = RadioPos(i);
        // The icon's corner is 20 right of and 23 above its radio's: a radio at (34, 88) has its
        // icon at (54, 65). A picture that cannot be loaded is left out, and its radio still
        // works.
        if (icon.IsOk())
            dc.DrawBitmap(icon, at.x + 20, at.y - 23);
    }
}
