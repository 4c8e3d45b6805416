/*
 * Shows the call-memo editor as a borderless window that is hidden rather than destroyed, and so
 * is used again for the next memo. OpenMemo has the core load the memo and Fill puts the result
 * into the controls; ReadInput collects them again, both for the question about unsaved input and
 * for the save on OK. Class and progress are read from the core, so it must be loaded before the
 * two lists are set.
 */
#include "CCallMemoInputDlg.h"

#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "CMessageBox.h"
#include "MemoWindowPlacement.h"
#include "app_titles.h"
#include "call_title.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

const wxColour kPurple(96, 55, 182);
// FromUTF8 gives an empty string for bytes that aren't valid UTF-8, so such a text shows as blank.
wxString U(const std::string &text) { return wxString::FromUTF8(text); }
std::string S(const wxString &text) { return std::string(text.utf8_str()); }

} // namespace

// Builds the controls at fixed places and binds their events. The controls belong to their parent
// windows, which delete them; the database, log and requests are only referenced and must outlive
// the window.
CCallMemoInputDlg::CCallMemoInputDlg(wxWindow *pParent, CQDBManager &db, CDailyLog &log,
                                     ICallMemoRequests &requests)
    : wxDialog(pParent, wxID_ANY, U("통화메모"), wxDefaultPosition, wxSize(260, 450), wxBORDER_NONE),
      m_core(db, log, requests)
{
    SetBackgroundColour(kPurple);
    auto *caption = new wxStaticText(this, 1025, U("통화메모"), wxPoint(13, 10), wxSize(200, 16));
    caption->SetForegroundColour(*wxWHITE);
    caption->SetFont(SkinFont("돋움", 13, true));
    // The white panel leaves a purple frame of 13 pixels: 13 + 234 + 13 = 260 across, and 34 + 403
    // + 13 = 450 down, with the caption in the top 34.
    auto *panel = new wxWindow(this, wxID_ANY, wxPoint(13, 34), wxSize(234, 403));
    panel->SetBackgroundColour(*wxWHITE);
    const wxFont font = SkinFont("돋움", 12, false);
    auto label = [&](const char *text, int y) {
        auto *l = new wxStaticText(panel, wxID_ANY, U(text), wxPoint(8, y));
        l->SetFont(font);
    };
    m_title = new wxStaticText(panel, 1129, "", wxPoint(8, 8), wxSize(218, 16), wxST_ELLIPSIZE_END);
    m_title->SetFont(SkinFont("돋움", 12, true));
    m_time = new wxStaticText(panel, 1130, "", wxPoint(8, 26), wxSize(218, 16));
    m_time->SetFont(font);
    // wxRB_GROUP opens a group that the radio button created next joins, so choosing one clears
    // the other. A radio button put between them would join it too.
    m_radioPrivate = new wxRadioButton(panel, 1131, U("개인메모"), wxPoint(8, 48), wxDefaultSize, wxRB_GROUP);
    m_radioShared = new wxRadioButton(panel, 1132, U("공유메모"), wxPoint(100, 48));
    label("▶ 통화구분", 76);
    m_class = new CImageComboBox(panel, 1335, wxPoint(90, 72), wxSize(100, 22));
    auto *classSetting = new CHoverButton(panel, 1337, wxPoint(192, 72));
    classSetting->LoadBitmap("memo_btn_class_setting.png");
    classSetting->SetToolTipText("통화 분류 설정");
    label("▶ 진행상태", 104);
    m_progress = new CImageComboBox(panel, 1336, wxPoint(90, 100), wxSize(136, 22));
    for (CImageComboBox *list : {m_class, m_progress}) {
        list->SetFont(font);
        list->SetImageList(IDB_COMBO_MARK_LINE, 1, 8, wxColour(255, 0, 255));
    }
    label("▶ 작성자", 132);
    m_author = new wxComboBox(panel, 1338, "", wxPoint(90, 128), wxSize(136, -1));
    label("▶ 민원인 나이", 160);
    // The validator filters what is typed, not what ChangeValue sets, so a stored age with other
    // characters is still shown as it is.
    m_age = new wxTextCtrl(panel, 1133, "", wxPoint(90, 156), wxSize(136, -1), 0,
                           wxTextValidator(wxFILTER_DIGITS));
    label("▶ 제목", 188);
    m_memoTitle = new wxTextCtrl(panel, 1128, "", wxPoint(8, 206), wxSize(218, -1));
    label("▶ 내용", 238);
    m_memoText = new wxTextCtrl(panel, 1052, "", wxPoint(8, 256), wxSize(218, 104), wxTE_MULTILINE);
    auto *ok = new CHoverButton(panel, IDC_BTN_OK, wxPoint(24, 368));
    ok->LoadBitmap("memo_btn_ok.png");
    auto *cancel = new CHoverButton(panel, IDC_BTN_CANCEL, wxPoint(124, 368));
    cancel->LoadBitmap("memo_btn_cancel.png");
    // These rows are added once, in the order of the progress values, as the row number is the
    // value. The class rows can change and are rebuilt by InitCallClass.
    for (const char *row : kProgressRows)
        m_progress->Append(U(row));

    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnOk(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Hide(); });
    classSetting->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (m_onCallClassSetting)
            m_onCallClassSetting();
    });
    // The hook sees keys before the focused control does. Escape hides the window, and so does
    // Enter outside the memo text, without saving; in the memo text Enter has to pass through to
    // make a line break. Skip hands on the other keys.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE ||
            ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && FindFocus() != m_memoText)) {
            Hide();
            return;
        }
        event.Skip();
    });
    // Closing only hides, so the opener's pointer stays valid and the next OpenMemo can fill the
    // same window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Hide(); });
    m_drag = std::make_unique<CBodyDrag>(this);
    m_drag->AddSource(panel);
    if (pParent) {
        // Centres on the parent without its left 180 pixels. A parent at x 100 and 980 wide gives
        // 280 to 1080, so the centre is at x 680.
        wxRect over = pParent->GetScreenRect();
        over.x += 180;
        over.width -= 180;
        Move(CenteredOnScreen(over, GetSize()));
    }
}

// Only stores the names. The list shows them after the next InitCallClass, which OpenMemo reaches
// through Fill.
void CCallMemoInputDlg::SetCallClassNames(std::map<int, std::string> names)
{
    m_core.SetCallClassNames(std::move(names));
}

// Returns false when the user keeps the memo being written, which is then left untouched. A hidden
// window's leftover input is replaced without asking. The arguments are used after the question's
// modal loop, so pRecord and the strings must stay valid while it runs.
bool CCallMemoInputDlg::OpenMemo(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                                 const std::string &strCallTime, const CCallMemoTbData *pRecord)
{
    // Typed input would be lost by filling the window with another memo.
    if (IsShown() && m_core.HasUnsavedInput(ReadInput()) &&
        CMessageBox(this, "작성 중인 통화메모가 저장되지 않았습니다.\n\n저장하지 않고 다른 통화메모를 여시겠습니까?",
                    kProductTitle, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP)
                .ShowModal() != wxID_YES) {
        Raise();
        return false;
    }
    // One line, as the history rows hand it on: a stored title puts the
    // number on a second line, which this field's height cuts into the time
    // below. The name is stored as typed and isolated here, so that a name
    // with right-to-left text leaves the number after it as it was dialled.
    m_title->SetLabelText(U(ReplaceCrLf(IsolatedCallTitle(strCallTitle), "")));
    m_time->SetLabel(U(strCallTime));
    // The core is loaded first, because Fill takes class and progress from it and not from the
    // view.
    Fill(m_core.SetCallMemoData(llCallMemoNo, llCallLogNo, pRecord));
    Show();
    Raise();
    m_memoText->SetFocus();
    return true;
}

// Uses ChangeValue, which sends no text event, so filling doesn't look like typing. The author's
// text is set after the list is cleared and refilled, so that clearing can't take it away.
void CCallMemoInputDlg::Fill(const CallMemoEditorView &view)
{
    m_radioPrivate->SetValue(view.input.nKind == 1);
    m_radioShared->SetValue(view.input.nKind == 2);
    m_radioPrivate->Enable(view.bKindEnabled);
    m_radioShared->Enable(view.bKindEnabled);
    m_memoTitle->ChangeValue(U(view.input.strTitle));
    m_memoText->ChangeValue(U(LfLineBreaks(view.input.strText)));
    m_author->Clear();
    for (const std::string &name : view.authors)
        m_author->Append(U(name));
    m_author->ChangeValue(U(view.input.strAuthor));
    m_age->ChangeValue(U(view.input.strAge));
    InitCallClass();
    InitMemoProgress();
}

// Rebuilds the class list and selects the class read from the database, so a class picked but not
// yet saved is dropped.
void CCallMemoInputDlg::InitCallClass()
{
    m_core.InitCallClass();
    m_class->Clear();
    int nSelect = 0;
    for (const std::string &row : CallClassRows(m_core.CallClassNames())) {
        // The count before Append is the index this row is about to get: with two rows in the
        // list, a match selects index 2. Class 0, or one without a row, leaves the first row
        // selected.
        if (CallClassOfRow(m_core.CallClassNames(), row) == m_core.CallClass() && m_core.CallClass() != 0)
            nSelect = static_cast<int>(m_class->GetCount());
        m_class->Append(U(row));
    }
    m_class->SetSelection(nSelect);
}

void CCallMemoInputDlg::InitMemoProgress() { m_progress->SetSelection(m_core.Progress()); }

// Must give an untouched window exactly what the core filled in, or HasUnsavedInput would report a
// change. The box is filled with "a\nb" and the core holds "a\r\nb", so the breaks are converted
// back here.
CallMemoEditorInput CCallMemoInputDlg::ReadInput() const
{
    CallMemoEditorInput in;
    in.nKind = m_radioShared->GetValue() ? 2 : 1;
    in.strTitle = S(m_memoTitle->GetValue());
    // The box holds what was typed or pasted, breaks of any form; the service,
    // the table and the byte limit take CR LF.
    in.strText = CrLfLineBreaks(S(m_memoText->GetValue()));
    in.strAuthor = S(m_author->GetValue());
    in.strAge = S(m_age->GetValue());
    in.strClassRow = S(m_class->GetStringSelection());
    // A list with no selection returns -1, which is read as row 0.
    in.nProgressRow = m_progress->GetSelection() < 0 ? 0 : m_progress->GetSelection();
    return in;
}

void CCallMemoInputDlg::FocusField(CallMemoField field)
{
    switch (field) {
    case CallMemoField::Title: m_memoTitle->SetFocus(); break;
    case CallMemoField::Text: m_memoText->SetFocus(); break;
    case CallMemoField::Author: m_author->SetFocus(); break;
    case CallMemoField::Age: m_age->SetFocus(); break;
    }
}

// Saves and hides the window only on success; a refusal or failed request leaves it open with the
// input in place.
void CCallMemoInputDlg::OnBnClicked_btnOk()
{
    const CallMemoSaveResult result = m_core.Save(ReadInput());
    if (!result.strMessage.empty())
        CMessageBox(this, result.strMessage, kProductTitle, wxOK | wxICON_INFORMATION).ShowModal();
    // Focus is set after the message box has closed, since the box takes the focus while it is
    // open.
    if (result.focus)
        FocusField(*result.focus);
    if (!result.bSaved)
        return;
    // The opener is told only when class or progress was written; a changed author or age alone
    // doesn't call it.
    if (result.bSideStored && m_onSideStored)
        m_onSideStored();
    Hide();
}
