/*
 * Shows a popup menu with a captioned gradient bar down its left side and reports the choice to
 * its owner as a wxEVT_MENU command. Items are appended first; ShowAt then measures them, sizes
 * and places the window and takes the focus. Painting and hit testing both use GetItemRect, so
 * what is drawn and what is clicked stay in step. Mouse and keyboard share m_selected, and an item
 * with an empty text is a separator that neither can select or choose.
 */
#include "CSideBarMenu.h"

#include "cp949.h"
#include "side_bar_menu_layout.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

wxColour Colour(const HeaderRgb &rgb)
{
    return {rgb.r, rgb.g, rgb.b};
}

// The font a screen device context offers by default: the system's.
wxFont ScreenFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

// Room right of the text beyond the measured width, as a native menu keeps
// for its own margins.
constexpr int kRightMargin = 12;

} // namespace

CSideBarMenu::CSideBarMenu(wxWindow *owner) : wxPopupTransientWindow(owner, wxBORDER_SIMPLE), m_owner(owner)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSideBarMenu::OnPaint, this);
    Bind(wxEVT_MOTION, &CSideBarMenu::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CSideBarMenu::OnLeave, this);
    Bind(wxEVT_LEFT_UP, &CSideBarMenu::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &CSideBarMenu::OnKeyDown, this);
}

void CSideBarMenu::SetSideBarText(const std::string &text)
{
    m_caption = text;
    Refresh();
}

void CSideBarMenu::AppendItem(int id, const std::string &text)
{
    // The size stays empty until Measure fills it in, which ShowAt does each time the menu opens.
    m_items.push_back({id, text, {}});
}

void CSideBarMenu::Measure()
{
    wxClientDC dc(this);
    dc.SetFont(ScreenFont());
    // Characters as the system counts them: a Korean syllable is two.
    m_itemWidth = 0;
    for (Item &item : m_items) {
        const SideBarItemSize size = MeasureSideBarItem(static_cast<int>(Cp949ByteLength(item.text)),
                                                        dc.GetCharHeight(), dc.GetCharWidth());
        item.size = {size.width, size.height};
        m_itemWidth = std::max(m_itemWidth, size.width);
    }
}

void CSideBarMenu::ShowAt(const wxPoint &screenPos)
{
    Measure();
    int height = 0;
    for (const Item &item : m_items)
        height += item.size.y;
    // The window gets its size before Position, which needs it to fit the menu on the screen. A
    // menu without items still gets a height of 1.
    SetClientSize(kSideBarTextLeft + m_itemWidth + kRightMargin, std::max(height, 1));
    Position(screenPos, wxSize(0, 0));
    m_selected = -1;
    Popup();
    SetFocus();
}

wxRect CSideBarMenu::GetItemRect(int index) const
{
    int top = 0;
    // An item's top is the sum of the heights above it: with heights 20, 5 and 20, the third
    // starts at 25.
    for (int i = 0; i < index && i < GetItemCount(); ++i)
        top += m_items[i].size.y;
    if (index < 0 || index >= GetItemCount())
        return {};
    return {0, top, GetClientSize().x, m_items[index].size.y};
}

int CSideBarMenu::ItemAt(const wxPoint &point) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemRect(i).Contains(point))
            return m_items[i].text.empty() ? -1 : i;
    }
    return -1;
}

void CSideBarMenu::Select(int index)
{
    // Mouse motion calls this constantly; an unchanged item causes no repaint.
    if (index == m_selected)
        return;
    m_selected = index;
    Refresh(false);
}

void CSideBarMenu::Choose(int index)
{
    if (index < 0 || index >= GetItemCount() || m_items[index].text.empty())
        return;
    wxCommandEvent *event = new wxCommandEvent(wxEVT_MENU, m_items[index].id);
    event->SetEventObject(m_owner);
    // The command is queued, not handled here, so the menu is dismissed before the owner acts on
    // it. The queue takes over the event.
    wxQueueEvent(m_owner, event);
    Dismiss();
}

void CSideBarMenu::MoveSelection(int delta)
{
    const int count = GetItemCount();
    int index = m_selected;
    // Steps over separators and wraps at both ends: among 4 items, going up from 0 gives (0 - 1 +
    // 4) % 4 = 3. With nothing selected, down starts at the first item and up at the last. At most
    // count steps are tried, so a menu of separators alone keeps its selection and an empty one
    // never reaches the modulo.
    for (int step = 0; step < count; ++step) {
        index = index < 0 ? (delta > 0 ? 0 : count - 1) : (index + delta + count) % count;
        if (!m_items[index].text.empty()) {
            Select(index);
            return;
        }
    }
}

void CSideBarMenu::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(Colour(kSideBarItemBack)));
    dc.Clear();
    dc.SetFont(ScreenFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int i = 0; i < GetItemCount(); ++i) {
        const wxRect r = GetItemRect(i);
        if (m_items[i].text.empty()) {
            dc.SetPen(wxPen(Colour(SideBarSeparatorColour())));
            // DrawLine leaves out its end point, hence the 1 added to the last pixel.
            dc.DrawLine(r.x + 22, r.y + 2, r.GetRight() + 1, r.y + 2);
            continue;
        }
        const bool selected = i == m_selected;
        const wxRect highlight(r.x + kSideBarHighlightLeft, r.y, r.width - kSideBarHighlightLeft, r.height);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Colour(selected ? kSideBarSelectedBack : kSideBarItemBack)));
        dc.DrawRectangle(highlight);
        dc.SetTextForeground(Colour(selected ? kSideBarSelectedText : kSideBarItemText));
        const wxRect text(r.x + kSideBarTextLeft, r.y, r.width - kSideBarTextLeft, r.height);
        dc.DrawLabel(wxString::FromUTF8(m_items[i].text), text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    // The bar runs the menu's whole height; its top row keeps the item
    // background.
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int y = 1; y < client.y; ++y) {
        dc.SetBrush(wxBrush(Colour(SideBarGradient(y, client.y))));
        dc.DrawRectangle(0, y, kSideBarWidth, 1);
    }
    wxFont captionFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    captionFont.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(captionFont);
    dc.SetTextForeground(Colour(kSideBarCaption));
    // The caption comes after the gradient, which would otherwise cover it.
    dc.DrawLabel(wxString::FromUTF8(m_caption), wxRect(3, 5, client.x, client.y), wxALIGN_LEFT | wxALIGN_TOP);
}

void CSideBarMenu::OnMotion(wxMouseEvent &event)
{
    Select(ItemAt(event.GetPosition()));
    event.Skip();
}

void CSideBarMenu::OnLeave(wxMouseEvent &event)
{
    Select(-1);
    event.Skip();
}

void CSideBarMenu::OnLeftUp(wxMouseEvent &event)
{
    // The item is looked up again from the pointer, since the arrow keys may have moved the
    // selection elsewhere.
    const int index = ItemAt(event.GetPosition());
    if (index >= 0)
        Choose(index);
    else
        event.Skip();
}

void CSideBarMenu::OnKeyDown(wxKeyEvent &event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP: MoveSelection(-1); break;
    case WXK_DOWN: MoveSelection(1); break;
    case WXK_RETURN:
    // With nothing selected this passes -1, which Choose ignores, and the menu stays open.
    case WXK_NUMPAD_ENTER: Choose(m_selected); break;
    case WXK_ESCAPE: Dismiss(); break;
    default: event.Skip();
    }
}
