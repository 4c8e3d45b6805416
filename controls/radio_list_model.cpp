/*
 * Works out row places, scroll positions and the selected index from plain numbers. The layout
 * returns the content height, which the scroll functions take as their bound and the scroll bar
 * test compares with the window. A new scroll position moves the rows only when they are laid out
 * again with it.
 */
#include "radio_list_model.h"

#include <algorithm>

namespace {

constexpr int kTopMargin = 10;
constexpr int kButtonColumn = 40;
constexpr int kRowGap = 5;
constexpr int kButtonSize = 20;
constexpr int kWheelStep = 20;
constexpr int kLineStep = 20;
constexpr int kPageStep = 100;

} // namespace

int RadioTextColumnWidth(int clientWidth)
{
    return std::max(clientWidth - kButtonColumn, 1);
}

int RadioLineCount(int textWidth, int columnWidth)
{
    if (textWidth <= 0)
        return 0;
    columnWidth = std::max(columnWidth, 1);
    // Rounds up: 250 pixels in a column of 100 take (250 + 99) / 100 = 3 lines, and 200 take 2.
    return (textWidth + columnWidth - 1) / columnWidth;
}

int LayoutRadioRows(std::span<const RadioTextExtent> extents, int clientWidth, int scrollPos,
                    std::span<RadioRowPlace> rows)
{
    // The content height leaves the scroll position out, so scrolling does not change it; only y
    // carries the shift.
    int content = kTopMargin;
    int y = kTopMargin - scrollPos;
    const int column = RadioTextColumnWidth(clientWidth);
    for (size_t i = 0; i < extents.size() && i < rows.size(); ++i) {
        const int textHeight = extents[i].height * RadioLineCount(extents[i].width, column);
        RadioRowPlace &row = rows[i];
        row = RadioRowPlace{};
        row.buttonY = y;
        row.textY = y + 3;
        row.textWidth = column;
        row.textHeight = textHeight;
        // A text lower than its button still takes the button's 20 pixels: one line of 15 moves
        // the next row down by 25.
        const int rowHeight = std::max(textHeight, kButtonSize);
        y += rowHeight + kRowGap;
        content += rowHeight + kRowGap;
    }
    return content;
}

int RadioWheelScroll(int pos, bool forward, int contentHeight, int clientHeight)
{
    const int next = pos + (forward ? -kWheelStep : kWheelStep);
    // Content that fits the window makes the upper bound 0, so the list goes back to its top.
    return std::clamp(next, 0, std::max(contentHeight - clientHeight, 0));
}

int RadioBarScroll(int pos, RadioScrollRequest request, int thumbPos, int contentHeight)
{
    int next = pos;
    switch (request) {
    case RadioScrollRequest::LineUp: next -= kLineStep; break;
    case RadioScrollRequest::LineDown: next += kLineStep; break;
    case RadioScrollRequest::PageUp: next -= kPageStep; break;
    case RadioScrollRequest::PageDown: next += kPageStep; break;
    case RadioScrollRequest::ThumbTrack: next = thumbPos; break;
    case RadioScrollRequest::Other: break;
    }
    return std::clamp(next, 0, std::max(contentHeight - 1, 0));
}

bool RadioNeedsScrollBar(int contentHeight, int clientHeight)
{
    return clientHeight < contentHeight;
}

void RadioSelection::SetCount(int count)
{
    m_count = std::max(count, 0);
}

bool RadioSelection::OnButtonClicked(int controlId)
{
    const int index = controlId - kRadioListFirstButtonId;
    if (index < 0 || index >= m_count)
        return false;
    m_selected = index;
    return true;
}

void RadioSelection::SetCurSel(int index)
{
    m_selected = (index >= 0 && index < m_count) ? index : -1;
}

bool RadioSelection::GetCurSel(int &index) const
{
    // Checked against the count again, because SetCount can lower it without touching the
    // selection.
    if (m_selected < 0 || m_selected >= m_count)
        return false;
    index = m_selected;
    return true;
}

void RadioSelection::Clear()
{
    m_count = 0;
    m_selected = -1;
}
