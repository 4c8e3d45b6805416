/*
 * Edits one saved message text and reports its buttons to the owner through a callback. The item
 * holds the saved text, the text being edited and a copy taken for the preview. Typing leads to
 * OnEditorUpdate, which counts, cuts and sets the labels and buttons; SetLmsMsg replaces both the
 * saved and the edited text and then runs the same update. The callback carries only the index and
 * the command, so the owner fetches the text from the item.
 */
#include "CMyLmsMsgItemDlg.h"

#include "my_lms_msg.h"

#include "CHoverButton.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/dcbuffer.h>
#include <wx/generic/statbmpg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

// An empty text counts as blank too.
bool BlankText(const std::string &text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

CMyLmsMsgItemDlg::CMyLmsMsgItemDlg(wxWindow *parent, int nIndex, CommandFn onCommand)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(140, 190)), m_nMyIdx(nIndex),
      m_onCommand(std::move(onCommand)), m_ground(LoadSkinBitmap(IDB_MYMSG_ITEM_BACKGROUND))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pKind = new wxStaticText(this, wxID_ANY, "SMS", wxPoint(4, 4), wxSize(50, 14));
    m_pKind->SetFont(wxFont(wxFontInfo(9).Bold().FaceName("NanumGothic")));
    m_pKind->SetForegroundColour(wxColour(88, 169, 232));
    // The counter sits inside the item, right of the kind label: an item is
    // 140 pixels wide, so any place beyond that would never be seen.
    m_pCounter = new wxStaticText(this, wxID_ANY, "0/80", wxPoint(56, 4), wxSize(80, 14), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_pCounter->SetFont(wxFont(wxFontInfo(9).FaceName("NanumGothic")));
    m_pCounter->SetForegroundColour(wxColour(87, 87, 87));
    m_pEditor = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(10, 23), wxSize(124, 118),
                               wxTE_MULTILINE | wxBORDER_NONE);
    m_pEditor->SetForegroundColour(wxColour(87, 87, 87));
    // A window of its own over the editor, so that a click on the mark
    // reaches it.
    m_pPlus = new wxGenericStaticBitmap(this, 1182, LoadSkinBitmap(IDB_MYMSG_ITEM_PLUS), wxPoint(50, 61),
                                        wxSize(40, 40));
    m_pPlus->SetBackgroundColour(*wxWHITE);
    // The preview is the compose tools' preview picture at its own size.
    m_pBtnPreview = PictureButton(1087, IDB_COMPOSE_TOOL_PREVIEW, wxRect(6, 146, 18, 18), "미리보기");
    m_pBtnSave = PictureButton(1173, IDB_MYMSG_BTN_SAVE, wxRect(25, 167, 40, 20), "저장");
    m_pBtnSelect = PictureButton(1174, IDB_MYMSG_BTN_SELECT, wxRect(70, 167, 40, 20), "선택");
    m_pBtnPreview->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnPreview(); });
    m_pBtnSave->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSave(); });
    m_pBtnSelect->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSelect(); });
    m_pEditor->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { OnEditorUpdate(); });
    // Skipped on, so that the editor still takes the focus and places its caret.
    m_pEditor->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) {
        m_pPlus->Hide();
        event.Skip();
    });
    // The click ends at the mark, so the editor has to be given the focus by hand.
    m_pPlus->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &) {
        m_pPlus->Hide();
        m_pEditor->SetFocus();
    });
    // The mark returns only when nothing is saved either; an emptied editor over a saved text
    // stays without it.
    m_pEditor->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) {
        if (m_strLmsMsg.empty() && m_strEditMsg.empty())
            m_pPlus->Show();
        event.Skip();
    });
    Bind(wxEVT_PAINT, &CMyLmsMsgItemDlg::OnPaint, this);
    // Comes last, because it uses the editor, the labels, the buttons and the mark created above.
    SetLmsMsg("");
}

CHoverButton *CMyLmsMsgItemDlg::PictureButton(int nId, unsigned nPicture, const wxRect &place, const std::string &strTip)
{
    auto *button = new CHoverButton(this, nId, place.GetPosition(), place.GetSize());
    button->LoadBitmap(nPicture);
    // Set after the picture is loaded, so the button ends up at the given place and size whatever
    // the loading did to them.
    button->SetSize(place);
    button->SetToolTipText(strTip);
    return button;
}

bool CMyLmsMsgItemDlg::IsPlusShown() const
{
    return m_pPlus->IsShown();
}

wxWindow &CMyLmsMsgItemDlg::PlusMark() const
{
    return *m_pPlus;
}

std::string CMyLmsMsgItemDlg::EditorText() const
{
    return LfLineBreaks(m_pEditor->GetValue().utf8_string());
}

void CMyLmsMsgItemDlg::SetEditorText(const std::string &strText)
{
    // SetValue, unlike ChangeValue, sends a text event, so the count and the buttons follow as if
    // the text had been typed.
    m_pEditor->SetValue(U(strText));
}

void CMyLmsMsgItemDlg::SetLmsMsg(const std::string &strText)
{
    // Both copies are set before OnEditorUpdate runs, since that decides from them whether Save is
    // enabled.
    m_strLmsMsg = strText;
    m_strEditMsg = strText;
    m_bUpdating = true;
    m_pEditor->ChangeValue(U(strText));
    m_bUpdating = false;
    const bool bSaved = !strText.empty();
    m_pBtnSelect->Show(bSaved);
    // With Select hidden, Save stands alone at 47 to 87, in the middle of the 25 to 110 that the
    // pair takes.
    m_pBtnSave->Move(bSaved ? wxPoint(25, 167) : wxPoint(47, 167));
    // Called directly, because ChangeValue sends no event and the flag would have stopped the
    // update anyway.
    OnEditorUpdate();
    // Must follow OnEditorUpdate, which hides the mark for any text that is not empty, while here
    // spaces and line breaks alone still show it.
    m_pPlus->Show(BlankText(m_pEditor->GetValue().utf8_string()));
}

void CMyLmsMsgItemDlg::OnEditorUpdate()
{
    if (m_bUpdating)
        return;
    const MyLmsCount count = CountMyLmsText(m_pEditor->GetValue().utf8_string());
    if (count.bCut) {
        // Typed or pasted beyond the limit: cut silently, the caret kept.
        const long nInsertion = m_pEditor->GetInsertionPoint();
        m_bUpdating = true;
        m_pEditor->ChangeValue(U(count.strText));
        m_bUpdating = false;
        // Replacing the text moves the caret, so the old position is put back, limited to the new
        // end: a caret at 2100 in a text cut to 2000 positions goes to 2000.
        m_pEditor->SetInsertionPoint(std::min(nInsertion, m_pEditor->GetLastPosition()));
        m_pEditor->ShowPosition(m_pEditor->GetInsertionPoint());
    }
    m_pKind->SetLabel(count.strKind);
    m_pKind->SetForegroundColour(count.bLms ? wxColour(228, 44, 0) : wxColour(24, 117, 222));
    m_pCounter->SetLabel(count.strCounter);
    m_strEditMsg = count.strText;
    m_pBtnPreview->Enable(!m_strEditMsg.empty());
    // Stays enabled for an emptied editor while a saved text exists, so that the emptying can
    // itself be saved.
    m_pBtnSave->Enable(!m_strLmsMsg.empty() || !m_strEditMsg.empty());
    if (!m_strEditMsg.empty())
        m_pPlus->Hide();
    m_pKind->Refresh();
    m_pCounter->Refresh();
}

void CMyLmsMsgItemDlg::OnBnClicked_btnPreview()
{
    // Taken before the callback, because the owner reads it through PreviewMsg while handling the
    // command.
    m_strPreviewMsg = EditorText();
    if (m_onCommand)
        m_onCommand(m_nMyIdx, Command::Preview);
}

void CMyLmsMsgItemDlg::OnBnClicked_btnSave()
{
    const std::string text = EditorText();
    // Nothing saved and nothing entered leaves nothing to store.
    if (m_strLmsMsg.empty() && text.empty())
        return;
    // The saved text is not touched here: the owner sets it through SetLmsMsg once it has accepted
    // the text.
    m_strEditMsg = text;
    if (m_onCommand)
        m_onCommand(m_nMyIdx, Command::Save);
}

void CMyLmsMsgItemDlg::OnBnClicked_btnSelect()
{
    if (m_onCommand)
        m_onCommand(m_nMyIdx, Command::Select);
}

void CMyLmsMsgItemDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    // The window's white panel shows through the ground's corners.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    // Without its picture the item still works, on the plain background colour.
    if (m_ground.IsOk())
        dc.DrawBitmap(m_ground, 0, 0, true);
}
