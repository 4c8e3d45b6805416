/*
 * A text box that takes and gives UTF-8 and can hold its text to rules: a limit in CP949 bytes,
 * and digits only. Typed keys and pastes are checked before they go in, against the bytes outside
 * the selection; OnText checks the whole text again after a change. Colour changes go through
 * ApplyColours, which for a transparent box also has the parent repaint beneath it. Mouse presses
 * can be posted to the parent as messages, while wheel turns and dropped files are queued there as
 * events.
 */
#include "Q_Edit.h"

#include "CPostedMessageEvent.h"
#include "cp949.h"
#include "skin_bitmap.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

Q_Edit::Q_Edit() = default;

Q_Edit::Q_Edit(wxWindow *parent, wxWindowID id, const std::string &value, const wxPoint &pos, const wxSize &size,
               long style)
{
    Create(parent, id, value, pos, size, style);
}

bool Q_Edit::Create(wxWindow *parent, wxWindowID id, const std::string &value, const wxPoint &pos,
                    const wxSize &size, long style)
{
    // The handlers and colours need the native box, so a failed creation stops here with nothing
    // bound.
    if (!wxTextCtrl::Create(parent, id, wxString::FromUTF8(value), pos, size, style))
        return false;
    BindHandlers();
    ApplyColours();
    return true;
}

void Q_Edit::BindHandlers()
{
    Bind(wxEVT_CHAR_HOOK, &Q_Edit::OnCharHook, this);
    Bind(wxEVT_CHAR, &Q_Edit::OnChar, this);
    Bind(wxEVT_TEXT_PASTE, &Q_Edit::OnPaste, this);
    Bind(wxEVT_TEXT, &Q_Edit::OnText, this);
    Bind(wxEVT_LEFT_DOWN, &Q_Edit::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &Q_Edit::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &Q_Edit::OnRightDown, this);
    Bind(wxEVT_MOUSEWHEEL, &Q_Edit::OnWheel, this);
    Bind(wxEVT_DROP_FILES, &Q_Edit::OnDropFiles, this);
}

void Q_Edit::SetTextColour(const wxColour &colour)
{
    m_clrText = colour;
    ApplyColours();
}

void Q_Edit::SetBackColour(const wxColour &colour)
{
    m_clrBack = colour;
    ApplyColours();
}

void Q_Edit::SetTransparentBackground(bool transparent)
{
    m_bTransparent = transparent;
    ApplyColours();
}

void Q_Edit::ApplyColours()
{
    SetForegroundColour(m_clrText);
    SetBackgroundColour(m_bTransparent ? wxTransparentColour : m_clrBack);
    if (m_bTransparent)
        RedrawTransparent();
    else
        Refresh();
}

void Q_Edit::SetTextFont(const std::string &face, int height, bool bold)
{
    SetFont(SkinFont(face, height, bold));
    Refresh();
}

void Q_Edit::RedrawTransparent()
{
    // The parent's area under the box is redrawn as well, since a transparent box shows it
    // through. GetRect is already in the parent's coordinates.
    if (wxWindow *parent = GetParent())
        parent->RefreshRect(GetRect(), m_bEraseParent);
    Refresh();
}

void Q_Edit::EnableDropFiles()
{
    DragAcceptFiles(true);
}

void Q_Edit::SetHideCaret(bool hide)
{
    // The caret is hidden by making the box read-only, so the user cannot type meanwhile; passing
    // false makes the box editable.
    m_bHideCaret = hide;
    SetEditable(!hide);
}

void Q_Edit::SetByteLimit(size_t maxBytes)
{
    m_rules.maxBytes = maxBytes;
    SetText(GetText()); // a text already longer is cut at once
}

void Q_Edit::SetDigitsOnly(bool digitsOnly)
{
    m_rules.digitsOnly = digitsOnly;
    SetText(GetText());
}

std::string Q_Edit::GetText() const
{
    return std::string(GetValue().utf8_str());
}

void Q_Edit::SetText(const std::string &text)
{
    // ChangeValue sends no wxEVT_TEXT, so neither OnText nor an owner's handler runs for text set
    // here. Equal text is not written again, which leaves the caret and selection alone.
    const std::string fitted = HasEditRules(m_rules) ? EnforceEditRules(text, m_rules) : text;
    if (fitted != GetText())
        ChangeValue(wxString::FromUTF8(fitted));
}

std::string Q_Edit::GetTextWithoutCR() const
{
    return RemoveCarriageReturns(GetText());
}

size_t Q_Edit::BytesOutsideSelection() const
{
    // The selection is what an insertion replaces, so its bytes do not count against the limit.
    // With "abcdef" and "cd" selected (2 to 4), "abef" remains: 4 bytes. A Hangul syllable counts
    // as 2.
    const wxString text = GetValue();
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    from = std::clamp<long>(from, 0, static_cast<long>(text.length()));
    to = std::clamp<long>(to, from, static_cast<long>(text.length()));
    const wxString outside = text.Left(static_cast<size_t>(from)) + text.Mid(static_cast<size_t>(to));
    return Cp949ByteLength(std::string(outside.utf8_str()));
}

void Q_Edit::OnCharHook(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && !event.HasAnyModifiers())
        return; // swallowed: a dialog never closes from a box
    if (key == 'A' && event.GetModifiers() == wxMOD_CONTROL) {
        SelectAll();
        // Bring the caret into view. A single-line box scrolls to it by
        // itself; placing it there would drop the selection.
        if (IsMultiLine())
            ShowPosition(GetLastPosition());
        return;
    }
    if (m_bTransparent && (key == WXK_PAGEUP || key == WXK_PAGEDOWN || key == WXK_LEFT || key == WXK_RIGHT ||
                           key == WXK_UP || key == WXK_DOWN))
        RedrawTransparent();
    event.Skip();
}

void Q_Edit::OnChar(wxKeyEvent &event)
{
    const wxChar ch = event.GetUnicodeKey();
    // Keys without a character, control characters (Backspace is 8, Delete 127) and Ctrl or Alt
    // combinations go on unchecked, so a full box can still be edited.
    if (!HasEditRules(m_rules) || ch == WXK_NONE || ch < 32 || ch == 127 ||
        (event.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT)) != 0) {
        event.Skip();
        return;
    }
    const std::string typed(wxString(ch).utf8_str());
    if (FitInsertion(BytesOutsideSelection(), typed, m_rules).empty())
        return; // over the limit, or not a digit: the key does nothing
    event.Skip();
}

void Q_Edit::OnPaste(wxClipboardTextEvent &event)
{
    if (!HasEditRules(m_rules)) {
        event.Skip();
        return;
    }
    // From here on the event is not skipped, so the toolkit's own paste does not run; WriteText
    // below puts in the part that fits. If the clipboard cannot be opened or holds no text, this
    // stays empty.
    std::string pasted;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            pasted = std::string(data.GetText().utf8_str());
        wxTheClipboard->Close();
    }
    // In a one-line box each CR or LF becomes a space before the fitting, so "1\r\n2" turns into
    // 1, two spaces and 2.
    if (!IsMultiLine())
        std::replace_if(pasted.begin(), pasted.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const std::string fitted = FitInsertion(BytesOutsideSelection(), pasted, m_rules);
    if (!fitted.empty())
        WriteText(wxString::FromUTF8(fitted));
}

void Q_Edit::OnText(wxCommandEvent &)
{
    if (HasEditRules(m_rules)) {
        const std::string text = GetText();
        const std::string fitted = EnforceEditRules(text, m_rules);
        if (fitted != text) {
            // Read before ChangeValue, which moves the caret to the start. It is put back no
            // further than the new end: a caret at 10 in a text cut to 8 characters goes to 8.
            const long insertion = GetInsertionPoint();
            ChangeValue(wxString::FromUTF8(fitted));
            SetInsertionPoint(std::min(insertion, GetLastPosition()));
        }
    }
    if (m_bTransparent)
        RedrawTransparent();
    // Consumed here: the owner's window never sees a change of a Q_Edit.
    // An owner that must know binds wxEVT_TEXT on the box itself.
}

void Q_Edit::OnLeftDown(wxMouseEvent &event)
{
    // Only the first click clears the prompt: the flag then goes off, so later clicks leave the
    // user's text alone.
    if (m_bClearOnClick && m_bPromptShown) {
        Clear();
        m_bPromptShown = false;
    }
    if (m_nNotifyLButtonDown > 0)
        PostWindowMessage(GetParent(), m_nNotifyLButtonDown);
    // Independent of the notice above: the parent can be told of a press that the box itself never
    // handles.
    if (!m_bEatLButtonDown)
        event.Skip();
}

void Q_Edit::OnLeftUp(wxMouseEvent &event)
{
    if (HasVisibleText(GetText()))
        RedrawTransparent();
    if (m_nNotifyLButtonUp > 0)
        PostWindowMessage(GetParent(), m_nNotifyLButtonUp);
    event.Skip();
}

void Q_Edit::OnRightDown(wxMouseEvent &event)
{
    if (m_nNotifyRButtonDown > 0) {
        long from = 0;
        long to = 0;
        // Read before the box handles the press, so the parent gets the selection as it was when
        // the button went down.
        GetSelection(&from, &to);
        PostWindowMessage(GetParent(), m_nNotifyRButtonDown, MakeSelectionParam(from, to), 0);
    }
    if (!m_bEatRButtonDown)
        event.Skip();
}

void Q_Edit::OnWheel(wxMouseEvent &event)
{
    if (HasVisibleText(GetText()))
        RedrawTransparent();
    wxWindow *parent = GetParent();
    if (!m_bWheelToParent || parent == nullptr) {
        event.Skip();
        return;
    }
    // The turn goes to the parent in its own coordinates; the key flags of
    // the turn are dropped, as the design posts them.
    auto *forwarded = static_cast<wxMouseEvent *>(event.Clone());
    // Through screen coordinates into the parent's: borders aside, a turn at (5, 5) in a box
    // placed at (100, 40) arrives as (105, 45).
    forwarded->SetPosition(parent->ScreenToClient(ClientToScreen(event.GetPosition())));
    forwarded->SetEventObject(parent);
    forwarded->SetId(parent->GetId());
    forwarded->m_controlDown = forwarded->m_shiftDown = forwarded->m_altDown = forwarded->m_metaDown = false;
    // wxQueueEvent takes over the clone and delivers it later from the event loop. The original is
    // not skipped, so the box does not scroll as well.
    wxQueueEvent(parent, forwarded);
}

void Q_Edit::OnDropFiles(wxDropFilesEvent &event)
{
    // The event ends with this handler, so a clone is queued, which the queue then owns.
    if (wxWindow *parent = GetParent())
        wxQueueEvent(parent, event.Clone());
}
