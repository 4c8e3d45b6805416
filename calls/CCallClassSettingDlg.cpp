/*
 * Edits the user's own names for the call classes, one text box beside each mark picture.
 * SetCallClassNames fills the boxes and keeps the stored names in m_strOrgClassName; a save
 * compares the boxes with that copy and writes to the database only when they differ. Closing
 * merely hides the window, so unsaved text stays in the boxes until SetCallClassNames runs again.
 */
#include "CCallClassSettingDlg.h"

#include "CHoverButton.h"
#include "CallSettingsWindows.h"
#include "Q_Edit.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

const wxColour kPurple(96, 55, 182);
// Grey is only a visual cue; OnFocus recognises the placeholder by its text, not by this colour.
const wxColour kPlaceholderGrey(160, 160, 160);
const wxColour kNameColour(0, 0, 0);

} // namespace

CCallClassSettingDlg::CCallClassSettingDlg(wxWindow *parent, CQDBManager &db, CDailyLog &log, std::string user,
                                           SavedFn saved)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("통화 구분 설정"), wxDefaultPosition, wxSize(280, 330),
               wxBORDER_NONE),
      m_db(db), m_log(log), m_strUser(std::move(user)), m_saved(std::move(saved))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto *title = new wxStaticText(this, 1025, wxString::FromUTF8("통화 구분 설정"), wxPoint(15, 10), wxSize(100, 12));
    title->SetFont(SkinFont("돋움", 13, true));
    title->SetForegroundColour(*wxWHITE);
    title->SetBackgroundColour(kPurple);
    auto *close = new CHoverButton(this, IDC_CLOSE, wxPoint(251, 9), wxSize(16, 16));
    close->LoadBitmap(IDB_HELP_BTN_CLOSE);
    auto *save = new CHoverButton(this, IDC_SAVE, wxPoint(97, 282), wxSize(86, 26));
    save->LoadBitmap(IDB_CALLSET_BTN_STORE);
    auto *note = new wxStaticText(this, 1026, wxString::FromUTF8("최대 15 글자"), wxPoint(175, 265), wxSize(80, 12));
    note->SetFont(SkinFont("돋움", 12, false));
    note->SetBackgroundColour(*wxWHITE);
    // Rows are 28 pixels apart: for i = 2 the mark sits at y = 106 and its box at y = 101. Picture
    // and control ids count up with i, so each range must stay consecutive.
    for (int i = 0; i < kCallClassCount; ++i) {
        new wxStaticBitmap(this, 1327 + i, LoadSkinBitmap(IDB_CALLCLASS_MARK_FIRST + static_cast<unsigned>(i)),
                           wxPoint(28, 50 + 28 * i), wxSize(10, 10));
        auto *edit = new Q_Edit(this, IDC_NAME_FIRST + i, "", wxPoint(53, 45 + 28 * i), wxSize(200, 18));
        edit->SetTextFont("돋움", 12, false);
        edit->SetByteLimit(kCallClassNameMaxBytes);
        edit->Bind(wxEVT_SET_FOCUS, [this, i](wxFocusEvent &event) { OnFocus(event, i, true); });
        edit->Bind(wxEVT_KILL_FOCUS, [this, i](wxFocusEvent &event) { OnFocus(event, i, false); });
        m_edits[static_cast<std::size_t>(i)] = edit;
    }
    Bind(wxEVT_PAINT, &CCallClassSettingDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedSave(); }, IDC_SAVE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Hide(); }, IDC_CLOSE);
    // Enter and Escape are swallowed.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        // The hook sees keys before the focused box does. Without Skip for the others, typing
        // would not reach the boxes.
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN)
            event.Skip();
    });
    MakeBodyDraggable(this);
}

void CCallClassSettingDlg::SetCallClassNames(const std::map<int, std::string> &names)
{
    // Everything is reset first, so a class missing from the map ends up with the placeholder and
    // an empty stored name instead of keeping its earlier one.
    m_strOrgClassName = {};
    for (Q_Edit *edit : m_edits) {
        edit->SetText(kCallClassPlaceholder);
        edit->SetTextColour(kPlaceholderGrey);
    }
    for (const auto &[n, name] : names) {
        // Class numbers start at 1 while the array starts at 0, so class 3 is kept at index 2.
        // Numbers outside the range would index past the array and are passed over.
        if (n < 1 || n > kCallClassCount || name.empty())
            continue;
        Q_Edit &edit = NameBox(n);
        edit.SetText(name);
        edit.SetTextColour(kNameColour);
        m_strOrgClassName[static_cast<std::size_t>(n - 1)] = name;
    }
}

void CCallClassSettingDlg::OnFocus(wxFocusEvent &event, int index, bool gained)
{
    // The native text control needs the focus event too, for its caret among other things.
    event.Skip();
    Q_Edit &edit = *m_edits.at(static_cast<std::size_t>(index));
    if (gained && edit.GetText() == kCallClassPlaceholder) {
        edit.SetText("");
        edit.SetTextColour(kNameColour);
    } else if (!gained && edit.GetText().empty()) {
        edit.SetText(kCallClassPlaceholder);
        edit.SetTextColour(kPlaceholderGrey);
    }
}

void CCallClassSettingDlg::OnBnClickedSave()
{
    CallClassNames names;
    // A box left empty holds the placeholder text, so the raw text goes through CallClassNameOf
    // before it is compared or saved.
    for (int i = 0; i < kCallClassCount; ++i)
        names[static_cast<std::size_t>(i)] = CallClassNameOf(m_edits[static_cast<std::size_t>(i)]->GetText());
    if (CallClassesChanged(m_strOrgClassName, names)) {
        if (!SaveCallClasses(m_db, m_strUser, m_strOrgClassName, names)) {
            m_log.WriteF("CCallClassSettingDlg::SaveCallClasses() ERROR. 통화구분 저장 실패.");
            ShowCallSettingsMessage(this, "통화 구분을 저장하지 못했습니다.\n저장되어 있는 통화 구분을 다시 표시합니다.",
                                    wxICON_EXCLAMATION | wxSTAY_ON_TOP);
            // Reloading drops what was typed and brings both the boxes and the comparison copy
            // back to what the database holds. The window stays open for another try.
            SetCallClassNames(LoadCallClasses(m_db, m_strUser));
            return;
        }
        // The callback receives the names as read back from the database, not the text of the
        // boxes. It is not called when nothing changed.
        if (m_saved)
            m_saved(LoadCallClasses(m_db, m_strUser));
    }
    Hide();
}

void CCallClassSettingDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    PaintBandAndBody(dc, GetClientSize(), kPurple, 13, 34, 13, 13);
}
