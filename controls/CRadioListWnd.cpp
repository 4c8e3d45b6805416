/*
 * Stacks radio buttons with wrapped texts in a window that scrolls by moving its children. AddItem
 * creates the controls, Relayout places them for the current width and scroll position and finds
 * the content height, and UpdateScrollBar turns that height into a scroll range, so it has to run
 * after Relayout. The choice lives in m_selection; the buttons are made to follow it through
 * CheckOnly, whether it was set by the owner or by a click. Buttons, texts and labels share one
 * index and must grow and empty together.
 */
#include "CRadioListWnd.h"

#include "MarkOnlyRadio.h"
#include "skin_bitmap.h"
#include "toast_layout.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>

bool CRadioListWnd::Create(wxWindow *parent, const wxRect &rect, wxWindowID id)
{
    // The style is set before the window is made, and wxAutoBufferedPaintDC in OnPaint relies on
    // it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxVSCROLL | wxBORDER_NONE, "CRadioListWnd");
    SetLabel("CRadioListWnd");
    m_font = SkinFont("돋움", 12, false);
    SetBackgroundColour(m_background);
    // A radio group always keeps one button checked: a hidden first button
    // of the group holds the check while no item is selected.
    m_none = new wxRadioButton(this, wxID_ANY, wxString(), wxPoint(-40, -40), wxSize(20, 20), wxRB_GROUP);
    m_none->SetValue(true);
    m_none->Hide();
    m_selection.Clear();
    m_contentHeight = 0;
    m_scrollPos = 0;
    UpdateScrollBar();
    Bind(wxEVT_PAINT, &CRadioListWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CRadioListWnd::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &CRadioListWnd::OnWheel, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CRadioListWnd::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CRadioListWnd::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CRadioListWnd::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CRadioListWnd::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CRadioListWnd::OnScroll, this);
    Bind(wxEVT_RADIOBUTTON, &CRadioListWnd::OnButton, this);
    Show();
    return true;
}

void CRadioListWnd::AddItem(const std::string &text)
{
    const int index = GetItemCount();
    // Without wxRB_GROUP the button joins the group that m_none opened, so checking one unchecks
    // the rest. Its id is the first id plus its index, which is how a click is told apart in
    // OnButton.
    auto *button = new wxRadioButton(this, kRadioListFirstButtonId + index, wxString(), wxPoint(0, 0),
                                     wxSize(20, 20));
    MakeRadioMarkOnly(*button);
    // The button shows the list's painted background through: a colour of
    // its own would fill the dot's circle as well, and the chosen item would
    // look like the others.
    // The texts share no id of their own (wx refuses 65535).
    auto *label = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(wxString::FromUTF8(text)),
                                   wxPoint(0, 0), wxSize(0, 0), wxST_NO_AUTORESIZE);
    label->SetFont(m_font);
    label->SetBackgroundColour(m_background);
    // Turning the wheel over an item scrolls the list.
    button->Bind(wxEVT_MOUSEWHEEL, &CRadioListWnd::OnWheel, this);
    label->Bind(wxEVT_MOUSEWHEEL, &CRadioListWnd::OnWheel, this);
    m_buttons.push_back(button);
    m_texts.push_back(label);
    m_labels.push_back(text);
    // GetItemCount reads m_buttons, so the count is passed on only after the new button is in the
    // list.
    m_selection.SetCount(GetItemCount());
    Relayout();
    UpdateScrollBar();
}

void CRadioListWnd::RemoveAll()
{
    for (wxRadioButton *button : m_buttons)
        button->Destroy();
    for (wxStaticText *text : m_texts)
        text->Destroy();
    m_buttons.clear();
    m_texts.clear();
    m_labels.clear();
    // The deleted controls' pointers are already out of the lists when the selection is cleared,
    // and the check passes to the hidden button.
    m_selection.Clear();
    m_none->SetValue(true);
}

void CRadioListWnd::SetCurSel(int index)
{
    m_selection.SetCurSel(index);
    // The check follows what the model reports back, not the index passed in, so the two agree
    // even when the index names no item.
    CheckOnly(m_selection.Selected());
}

void CRadioListWnd::CheckOnly(int index)
{
    if (index >= 0 && index < GetItemCount())
        m_buttons[index]->SetValue(true);
    else
        m_none->SetValue(true);
}

bool CRadioListWnd::HasVisibleScrollBar() const
{
    // The thumb is the client height and the range the content height: 100 against 300 shows a
    // bar, while a range of 0 means UpdateScrollBar took it away.
    return GetScrollRange(wxVERTICAL) > 0 && GetScrollThumb(wxVERTICAL) < GetScrollRange(wxVERTICAL);
}

// Places every row again from the labels, so it serves a new item, a new width and a scroll step
// alike. Row positions come back with m_scrollPos already taken into account.
void CRadioListWnd::Relayout()
{
    wxClientDC dc(this);
    dc.SetFont(m_font);
    std::vector<RadioTextExtent> extents;
    extents.reserve(m_labels.size());
    for (const std::string &text : m_labels) {
        const wxSize size = dc.GetTextExtent(wxString::FromUTF8(text));
        // An empty text has no width but still counts one line's height.
        extents.push_back({text.empty() ? 0 : size.x, dc.GetCharHeight()});
    }
    std::vector<RadioRowPlace> rows(extents.size());
    const int clientWidth = GetClientSize().x;
    m_contentHeight = LayoutRadioRows(extents, clientWidth, m_scrollPos, rows);
    const int column = RadioTextColumnWidth(clientWidth);
    const auto measure = [&dc](std::string_view piece) {
        return dc.GetTextExtent(wxString::FromUTF8(piece.data(), piece.size())).x;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const RadioRowPlace &row = rows[i];
        // The toolkit's radio button needs a little more than the designed
        // 20 x 20 around its circle; it keeps its centre where the design
        // puts it.
        const wxSize best = m_buttons[i]->GetBestSize();
        // A button that wants 24 where the row gives 20 at x = 10 moves to 10 - (24 - 20) / 2 = 8.
        // It then spans 8 to 32, with its centre still at 20.
        const int width = std::max(row.buttonWidth, best.x), height = std::max(row.buttonHeight, best.y);
        m_buttons[i]->SetSize(row.buttonX - (width - row.buttonWidth) / 2, row.buttonY - (height - row.buttonHeight) / 2,
                              width, height);
        m_texts[i]->SetSize(row.textX, row.textY, row.textWidth, row.textHeight);
        // The text control wraps what does not fit on one line.
        std::string wrapped;
        for (const std::string &line : WrapText(m_labels[i], column, measure))
            wrapped += (wrapped.empty() ? "" : "\n") + line;
        const wxString label = wxString::FromUTF8(wrapped);
        // Scrolling runs this for every item, and an unchanged text is not set again.
        if (m_texts[i]->GetLabelText() != label)
            m_texts[i]->SetLabelText(label);
    }
}

void CRadioListWnd::UpdateScrollBar()
{
    const int clientHeight = GetClientSize().y;
    if (RadioNeedsScrollBar(m_contentHeight, clientHeight))
        SetScrollbar(wxVERTICAL, m_scrollPos, clientHeight, m_contentHeight);
    else
        SetScrollbar(wxVERTICAL, 0, 0, 0);
}

void CRadioListWnd::ScrollTo(int pos)
{
    // The position is taken as given, with no clamping here: the wheel and bar handlers work it
    // out from the content height first. An unchanged position costs no new layout.
    if (pos == m_scrollPos)
        return;
    m_scrollPos = pos;
    SetScrollPos(wxVERTICAL, m_scrollPos);
    Relayout();
    Refresh();
}

void CRadioListWnd::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(m_background));
    dc.Clear();
}

void CRadioListWnd::OnSize(wxSizeEvent &event)
{
    // A new width can change the wrapping and with it the content height, so the rows are placed
    // before the bar is set.
    Relayout();
    UpdateScrollBar();
    event.Skip();
}

void CRadioListWnd::OnWheel(wxMouseEvent &event)
{
    // Only the direction of the turn is passed on, so a rotation of 240 scrolls no further than
    // one of 120. Sideways turns are ignored.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0)
        return;
    ScrollTo(RadioWheelScroll(m_scrollPos, event.GetWheelRotation() > 0, m_contentHeight, GetClientSize().y));
}

void CRadioListWnd::OnScroll(wxScrollWinEvent &event)
{
    if (event.GetOrientation() != wxVERTICAL)
        return;
    RadioScrollRequest request = RadioScrollRequest::Other;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        request = RadioScrollRequest::LineUp;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        request = RadioScrollRequest::LineDown;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        request = RadioScrollRequest::PageUp;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        request = RadioScrollRequest::PageDown;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        request = RadioScrollRequest::ThumbTrack;
    // The event's position is the thumb's place while it is dragged; the line and page requests
    // are told apart by their type.
    ScrollTo(RadioBarScroll(m_scrollPos, request, event.GetPosition(), m_contentHeight));
}

void CRadioListWnd::OnButton(wxCommandEvent &event)
{
    // The model decides whether the clicked id changes anything. SetValue sends no event of its
    // own, so checking the button does not lead back here.
    if (m_selection.OnButtonClicked(event.GetId()))
        CheckOnly(m_selection.Selected());
    Refresh();
    event.Skip(); // the owner may follow the choice as it happens
}
