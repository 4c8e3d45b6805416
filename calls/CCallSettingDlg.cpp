/*
 * Frames the call-settings page and switches its two tabs, while the child view holds the rows.
 * ReloadData makes the view build the rows of both tabs anew and then applies the current tab,
 * which hides the other tab's rows. The close button hides the page, so its tab and rows are still
 * there when it is shown again.
 */
#include "CCallSettingDlg.h"

#include "CCallSettingViewDlg.h"
#include "CHoverButton.h"
#include "CallSettingsWindows.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace {

const wxColour kFrame(96, 56, 182);

} // namespace

CCallSettingDlg::CCallSettingDlg(wxWindow *parent, CallSettingDeps deps)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("통화설정"), wxDefaultPosition, wxSize(330, 204),
               wxBORDER_NONE),
      m_deps(std::move(deps))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pTitle = new wxStaticText(this, 1025, wxString::FromUTF8("통화설정"), wxPoint(15, 11), wxSize(200, 16));
    m_pTitle->SetFont(SkinFont("돋움", 13, true));
    m_pTitle->SetForegroundColour(*wxWHITE);
    m_pTitle->SetBackgroundColour(kFrame);
    m_pClose = new CHoverButton(this, IDC_CLOSE, wxPoint(306, 9), wxSize(16, 16));
    m_pClose->LoadBitmap(IDB_HELP_BTN_CLOSE);
    m_pTab1 = new CHoverButton(this, IDC_TAB_LINES, wxPoint(25, 38), wxSize(140, 24));
    m_pTab1->LoadBitmap(IDB_CALLSET_TAB_LINES);
    m_pTab2 = new CHoverButton(this, IDC_TAB_NUMBERS, wxPoint(165, 38), wxSize(140, 24));
    m_pTab2->LoadBitmap(IDB_CALLSET_TAB_NUMBERS);
    // Gets the member, since the parameter deps has already been moved from.
    m_pView = new CCallSettingViewDlg(this, m_deps);
    m_pNote = new wxStaticText(this, 1026,
                               wxString::FromUTF8("* 등록/수정/삭제 시 반드시 저장 버튼을 클릭해\n  주십시오."),
                               wxPoint(28, 168), wxSize(288, 24));
    m_pNote->SetFont(SkinFont("돋움", 12, false));
    m_pNote->SetForegroundColour(kFrame);
    m_pNote->SetBackgroundColour(*wxWHITE);
    m_pNote->Hide();

    Bind(wxEVT_PAINT, &CCallSettingDlg::OnPaint, this);
    // One handler serves the id range 1169 to 1170, so the two tab ids have to stay next to each
    // other.
    Bind(wxEVT_BUTTON, &CCallSettingDlg::OnTab, this, IDC_TAB_LINES, IDC_TAB_NUMBERS);
    Bind(wxEVT_BUTTON, &CCallSettingDlg::OnCloseButton, this, IDC_CLOSE);
    // Enter and Escape do nothing here.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        // Other keys must be skipped, or they would end in this hook and not reach the focused
        // control.
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN)
            event.Skip();
    });
    MakeBodyDraggable(this);
}

// The order matters: new rows start out visible on both tabs until ShowTab sorts them.
void CCallSettingDlg::ReloadData()
{
    m_pView->LoadData();
    ShowTab(m_nCurrentTab);
}

void CCallSettingDlg::ShowTab(int nTab)
{
    m_pTab1->SetCheck(nTab == 1 ? 1 : 0, 2);
    m_pTab2->SetCheck(nTab == 2 ? 1 : 0, 2);
    // The note has room on tab 2 alone: there the view ends at 70 + 96 = 166, above the note at
    // 168, while on tab 1 it reaches down to 194.
    m_pNote->Show(nTab == 2);
    m_nCurrentTab = nTab;
    m_pView->ShowTab(nTab);
}

void CCallSettingDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    PaintBandAndBody(dc, GetClientSize(), kFrame, 11, 35, 11, 10);
}

void CCallSettingDlg::OnTab(wxCommandEvent &event)
{
    ShowTab(event.GetId() == IDC_TAB_LINES ? 1 : 2);
}

void CCallSettingDlg::OnCloseButton(wxCommandEvent &)
{
    Hide();
}
