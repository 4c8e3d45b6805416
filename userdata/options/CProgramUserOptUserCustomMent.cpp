/*
 * Shows one GuideItemModel in a title box, a phrase box and an icon, and feeds the model what the
 * user does. Typing goes to the model at once; on focus and blur the model is told first and both
 * boxes are then refilled from it. m_bReady separates the two directions, since text written by
 * the code must not come back as typing. The item does not remove itself, scroll or pass focus on:
 * it asks the page through m_link. The icon picker is not modal, so its choice arrives later in
 * OnPickerAnswer, and the lock is held until then.
 */
#include "CProgramUserOptUserCustomMent.h"

#include "CHoverButton.h"
#include "CProgramUserOptUserCustomMentIcon.h"
#include "IOptionsHost.h"
#include "OptionsWindowSupport.h"
#include "Q_Edit.h"
#include "guide_icons.h"
#include "phrase_wrap.h"
#include "skin_bitmap.h"
#include "text_util.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/statbmp.h>

namespace {

// GTK boxes are given "\n" only; the record keeps "\r\n".
std::string ForBox(const std::string &text)
{
    std::string out = LfLineBreaks(text);
    // One space for each tab keeps the text's byte count unchanged.
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

// What the phrase box holds, each line break (a pasted lone CR too) one LF.
std::string PhraseOf(const Q_Edit &box)
{
    return LfLineBreaks(box.GetText());
}

// The standard phrases the popup uses without the user's own, as the
// standard column shows them.
const struct {
    // A row's position is the index of the item it stands beside. The first title is empty because
    // the greeting paints no title.
    const char *title;
    const char *phrase;
    const char *icon;
} kStandard[] = {
    {"", "안녕하세요.\n부서명과 이름을\n말씀드립니다.", "stay_call1"},
    {"연결 대기", "잠시만 기다려 주세요.\n곧 연결해 드리겠습니다.", "stay_step1"},
    {"확인 중", "확인 중입니다.\n조금만 더 기다려\n주세요.", "stay_step2"},
    {"연결 지연", "기다려 주셔서\n감사합니다.\n곧 도와드리겠습니다.", "stay_step3"},
};

const wxColour kLabel(92, 91, 215);
const wxColour kLine(220, 220, 232);

} // namespace

// Keeps a reference to the model, so the model must outlive this window. The controls are made
// first, then the handlers are bound, then the model's texts are shown, and m_bReady is set last.
CProgramUserOptUserCustomMent::CProgramUserOptUserCustomMent(wxWindow *page, GuideItemModel &model,
                                                             GuideItemPageLink link)
    : wxPanel(page, wxID_ANY, wxDefaultPosition, wxSize(480, HeightOf(model.Index())), wxBORDER_NONE),
      m_model(model), m_link(std::move(link))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const int index = m_model.Index();
    m_pSituation = new Q_Edit(this, IDC_SITUATION, "", wxPoint(315, 86), wxSize(123, 18), wxTE_CENTRE | wxBORDER_NONE);
    m_pSituation->SetTextFont("NanumGothicCoding", 11, false);
    m_pSituation->SetByteLimit(GuideItemModel::kSituationLimit);
    // The title box is created for every item and only hidden where the model has none, so
    // m_pSituation needs no null check elsewhere.
    m_pSituation->Show(m_model.HasSituationBox());
    const wxRect phrase = index == 0 ? wxRect(312, 115, 130, 40) : wxRect(310, 122, 131, 65);
    m_pPhrase = new Q_Edit(this, IDC_PHRASE, "", phrase.GetPosition(), phrase.GetSize(),
                           wxTE_MULTILINE | wxTE_CENTRE | wxTE_NO_VSCROLL | wxTE_WORDWRAP | wxBORDER_NONE);
    m_pPhrase->SetTextFont("NanumGothicCoding", 11, false);
    m_pPhrase->m_bWheelToParent = true;
    // The default picture is a fallback: UpdateIcon leaves it in place when the model's key is
    // unknown or its picture cannot be loaded.
    m_pIcon = new wxStaticBitmap(this, IDC_ICON, LoadSkinBitmap(GuideIconSkinName(kDefaultGuideIconKey)), wxPoint(345, index == 0 ? 32 : 20), wxSize(60, 60));
    m_pIcon->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &) { OnBnClickedIcon(); });
    // m_pInterval stays null for items without an interval, so uses outside this block must check
    // it.
    if (m_model.HasIntervalList()) {
        m_pInterval = new wxChoice(this, IDC_INTERVAL, wxPoint(16, 50), wxSize(110, -1));
        for (const char *text : {"3초씩 반복", "4초씩 반복", "5초씩 반복"})
            m_pInterval->Append(wxString::FromUTF8(text));
        m_pInterval->Bind(wxEVT_CHOICE,
                          [this](wxCommandEvent &) { m_model.SetIntervalSelection(m_pInterval->GetSelection()); });
    }
    m_pRemove = new CHoverButton(this, IDC_REMOVE, wxPoint(434, 6), wxSize(20, 20));
    m_pRemove->LoadBitmap("options_btn_remove.png");
    m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedRemove(); });
    // Hidden until ShowEnabledLook at the end decides from the model.
    m_pRemove->Hide();

    m_pSituation->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
        if (m_bReady) {
            m_model.OnSituationChanged(m_pSituation->GetText());
            UpdateColours();
        }
    });
    m_pPhrase->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
        if (!m_bReady)
            return;
        const std::string typed = PhraseOf(*m_pPhrase);
        // The model returns the text it accepts, which can differ from what was typed. The box is
        // rewritten only in that case, so ordinary typing does not disturb the caret.
        const std::string kept = m_model.OnPhraseChanged(typed);
        if (kept != typed) {
            const long caret = m_pPhrase->GetInsertionPoint();
            m_pPhrase->SetText(kept);
            // The accepted text may be shorter than the old caret position: a caret at 40 in a
            // text cut to 35 goes to 35.
            m_pPhrase->SetInsertionPoint(std::min<long>(caret, m_pPhrase->GetLastPosition()));
            m_pPhrase->ShowPosition(m_pPhrase->GetInsertionPoint());
        }
        UpdateColours();
    });
    for (Q_Edit *box : {m_pSituation, m_pPhrase}) {
        box->Bind(wxEVT_SET_FOCUS, [this, box](wxFocusEvent &event) {
            event.Skip();
            // The boxes of a disabled item are only greyed and can still receive focus, so it is
            // handed on here. CallAfter is used because moving focus inside a focus handler is
            // unreliable.
            if (!m_model.IsEnabled()) {
                if (m_link.lock)
                    CallAfter([this] { m_link.lock->FocusOptionsWindow(); });
                return;
            }
            // The model hears of the focus before the boxes are refilled, so ShowModelTexts shows
            // whatever text the model now holds.
            if (box == m_pSituation)
                m_model.OnSituationFocus();
            else
                m_model.OnPhraseFocus();
            ShowModelTexts();
        });
        box->Bind(wxEVT_KILL_FOCUS, [this, box](wxFocusEvent &event) {
            event.Skip();
            if (box == m_pSituation)
                m_model.OnSituationBlur(m_pSituation->GetText());
            else
                m_model.OnPhraseBlur(PhraseOf(*m_pPhrase));
            ShowModelTexts();
        });
        box->Bind(wxEVT_KEY_DOWN, &CProgramUserOptUserCustomMent::OnKey, this);
    }
    m_pPhrase->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent &) {
        if (m_link.wheel)
            m_link.wheel(1);
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &) { SetFocus(); });
    Bind(wxEVT_KEY_DOWN, &CProgramUserOptUserCustomMent::OnKey, this);
    Bind(wxEVT_PAINT, &CProgramUserOptUserCustomMent::OnPaint, this);

    // A negative selection means none, and the list is then left without a choice.
    if (m_pInterval && m_model.IntervalSelection() >= 0)
        m_pInterval->SetSelection(m_model.IntervalSelection());
    ShowModelTexts();
    ShowEnabledLook();
    m_bReady = true;
}

void CProgramUserOptUserCustomMent::ShowModelTexts()
{
    // The earlier value is put back, not true: the constructor calls this before the item is ready
    // and must stay in that state.
    const bool ready = m_bReady;
    m_bReady = false; // the boxes' own change notices are not the user's typing
    const CueText &situation = m_model.Situation();
    const CueText &phrase = m_model.Phrase();
    m_pSituation->SetText(ForBox(situation.text));
    m_pPhrase->SetText(ForBox(phrase.text));
    m_bReady = ready;
    UpdateColours();
}

void CProgramUserOptUserCustomMent::UpdateColours()
{
    const bool enabled = m_model.IsEnabled();
    // Grey marks either a disabled item or an example in a box without focus. An example in the
    // focused box of an enabled item is black; in a disabled item both boxes are grey whatever
    // they hold.
    auto colourOf = [enabled](bool cue) { return cue || !enabled ? kOptionsCueGrey : *wxBLACK; };
    m_pSituation->SetTextColour(colourOf(m_model.Situation().cue && !m_pSituation->HasFocus()));
    m_pPhrase->SetTextColour(colourOf(m_model.Phrase().cue && !m_pPhrase->HasFocus()));
}

void CProgramUserOptUserCustomMent::UpdateIcon()
{
    if (GuideIconIndex(m_model.IconKey()) < 0)
        return; // an unknown key keeps the picture
    wxBitmap icon = LoadSkinBitmap(GuideIconSkinName(m_model.IconKey()));
    // A picture that fails to load leaves the present one showing.
    if (!icon.IsOk())
        return;
    if (!m_model.IsEnabled())
        icon = icon.ConvertToDisabled();
    m_pIcon->SetBitmap(icon);
}

void CProgramUserOptUserCustomMent::ApplyEnabled(int enabled)
{
    // The look is redone only when SetEnabled returns true.
    if (m_model.SetEnabled(enabled))
        ShowEnabledLook();
}

void CProgramUserOptUserCustomMent::ShowEnabledLook()
{
    // Both conditions are needed: an item that may be removed still hides its button while the
    // user's own phrases are not in use.
    m_pRemove->Show(m_model.HasRemoveButton() && m_model.IsEnabled());
    UpdateIcon();
    UpdateColours();
    Refresh();
}

void CProgramUserOptUserCustomMent::DecrementIndex()
{
    m_model.DecrementIndex();
    Refresh();
}

void CProgramUserOptUserCustomMent::PrepareSave()
{
    // An example text is not the user's phrase, and a disabled item's phrase is left as it stands.
    if (m_model.Phrase().cue || !m_model.IsEnabled())
        return;
    // Finds where the box wraps the phrase by measuring with the box's own font, then turns each
    // displayed line into a real one. With a client width of 131 the lines are wrapped at 125.
    wxClientDC dc(m_pPhrase);
    dc.SetFont(m_pPhrase->GetFont());
    // GTK keeps a small margin on each side of the text.
    const int width = m_pPhrase->GetClientSize().x - 6;
    auto measure = [&dc](const std::string &text) { return dc.GetTextExtent(wxString::FromUTF8(text)).x; };
    const std::string shown = JoinDisplayedLines(WrapDisplayedLines(PhraseOf(*m_pPhrase), width, measure));
    m_model.SetDisplayedPhrase(shown);
    // The box gets the text the model was just given, so its change notice is held off.
    const bool ready = m_bReady;
    m_bReady = false;
    m_pPhrase->SetText(ForBox(shown));
    m_bReady = ready;
}

void CProgramUserOptUserCustomMent::FocusFirstBox()
{
    if (m_model.HasSituationBox())
        m_pSituation->SetFocus();
    else
        m_pPhrase->SetFocus();
}

void CProgramUserOptUserCustomMent::OnBnClickedIcon()
{
    // Only one picker may be open among all items, and the lock is what knows about the others'
    // pickers. Without a lock no picker opens.
    if (!m_model.IsEnabled() || !m_link.lock || m_link.lock->IsCustomMentIconOpen())
        return;
    // An unknown key has a negative index; the picker then starts on the first icon.
    const int selected = std::max(0, GuideIconIndex(m_model.IconKey()));
    // The picker is made on the first click and kept, since it hides rather than closes. As a
    // child of this item it goes when the item does, so its callback may hold this.
    if (m_pPicker)
        m_pPicker->SetSelectedIndex(selected);
    else
        m_pPicker = new CProgramUserOptUserCustomMentIcon(
            this, selected, [this](bool chosen, const std::string &key) { OnPickerAnswer(chosen, key); });
    // The picker opens 50 left of and above the page's corner: a page at (400, 300) puts it at
    // (350, 250).
    wxPoint at = GetParent()->GetScreenPosition();
    at -= wxPoint(50, 50);
    // The picker clears this style whenever it hides, so it is set again for each opening.
    m_pPicker->SetWindowStyleFlag(m_pPicker->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    m_pPicker->SetPosition(at);
    m_pPicker->Show();
    m_pPicker->Raise();
    // Show returns at once, unlike a modal dialog, so the lock keeps the window from input until
    // OnPickerAnswer releases it.
    m_link.lock->LockForIconPicker();
}

void CProgramUserOptUserCustomMent::OnPickerAnswer(bool chosen, const std::string &key)
{
    // Cancel brings an empty key, which must not reach the model. The lock is released for either
    // answer, or the window would stay locked.
    if (chosen) {
        m_model.SetIconKey(key);
        UpdateIcon();
    }
    if (m_link.lock)
        m_link.lock->ReleasePickerLock();
}

void CProgramUserOptUserCustomMent::OnBnClickedRemove()
{
    if (!m_model.HasRemoveButton() || !m_model.IsEnabled() || !m_link.prompt)
        return;
    if (m_link.prompt->AskYesNoPlain("정말로 삭제하시겠습니까?") && m_link.remove)
        m_link.remove(m_model.Index());
}

void CProgramUserOptUserCustomMent::OnKey(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    const bool inBox = event.GetEventObject() == m_pSituation || event.GetEventObject() == m_pPhrase;
    // Escape ends here without Skip, so the boxes do not see it.
    if (key == WXK_ESCAPE)
        return;
    // Tab leaves the phrase box instead of being typed into it. The item passes its own index and
    // the page adds one, so item 2 leads to item 3.
    if (key == WXK_TAB && event.GetEventObject() == m_pPhrase) {
        if (m_link.focusNext)
            m_link.focusNext(m_model.Index());
        return;
    }
    // Other keys in a box are left to the box for editing. Only keys pressed on the item itself go
    // on to scroll the page.
    if (inBox) {
        event.Skip();
        return;
    }
    if (const auto step = ScrollStepOfKey(key); step && m_link.scroll)
        m_link.scroll(*step);
}

void CProgramUserOptUserCustomMent::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int index = m_model.Index();
    const int height = HeightOf(index);
    dc.SetPen(wxPen(kLine));
    dc.DrawLine(0, 0, 480, 0);
    dc.DrawLine(116, 0, 116, height);
    dc.DrawLine(289, 0, 289, height);
    dc.SetFont(SkinFont("돋움", 12, true));
    dc.SetTextForeground(kLabel);
    if (index == 0)
        dc.DrawText(wxString::FromUTF8("연결 시 인사말"), 14, 14);
    else if (index == 1)
        dc.DrawText(wxString::FromUTF8("반복 구간 멘트"), 14, 14);
    dc.SetFont(SkinFont("돋움", 12, false));
    dc.SetTextForeground(*wxBLACK);
    if (index > 0)
        dc.DrawText(wxString::Format("%d", index), 100, 100);
    // The table has four rows, so this check also guards the array; items 4 and up leave the
    // standard column empty.
    if (index < 4) {
        const auto &standard = kStandard[index];
        const wxBitmap icon = LoadSkinBitmap(GuideIconSkinName(standard.icon));
        if (icon.IsOk())
            dc.DrawBitmap(icon, 173, index == 0 ? 32 : 20);
        if (index > 0)
            dc.DrawLabel(wxString::FromUTF8(standard.title), wxRect(120, 86, 166, 18), wxALIGN_CENTRE);
        dc.DrawLabel(wxString::FromUTF8(standard.phrase), wxRect(120, index == 0 ? 110 : 118, 166, 70),
                     wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
    }
    // The column not in use fades to 90 of 255.
    {
        // A plain paint DC may ignore alpha, hence wxGCDC. The inner block ends its life, and so
        // finishes its drawing, before dc is used again below.
        wxGCDC gc(dc);
        gc.SetPen(*wxTRANSPARENT_PEN);
        // White at alpha 165 leaves 90 of 255 of what lies under it: black turns into grey 165.
        gc.SetBrush(wxBrush(wxColour(255, 255, 255, 255 - 90)));
        // The height stops at 230 so that the greeting, 250 high, keeps the label at 230 unfaded.
        // The other items are 209 high and fade down to their end.
        if (m_model.IsEnabled())
            gc.DrawRectangle(117, 1, 173, std::min(height, 230) - 1);
        else
            gc.DrawRectangle(290, 1, 160, std::min(height, 230) - 1);
    }
    if (index == 0) {
        dc.SetTextForeground(wxColour(60, 60, 60));
        dc.DrawLabel(wxString::FromUTF8("- 부서 / 이름 -"), wxRect(117, 230, 333, 18), wxALIGN_CENTRE);
    }
}
