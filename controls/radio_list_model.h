// The radio list's decisions without wx: where each row goes, how far the
// content scrolls, and which item is selected.
#pragma once

#include <span>

// Control id of the first item's radio button; item i has this + i.
inline constexpr int kRadioListFirstButtonId = 1100;

struct RadioTextExtent {
    int width = 0;  // one-line width of the text in the list's font
    int height = 0; // one line's height
};

struct RadioRowPlace {
    int buttonX = 10, buttonY = 0, buttonWidth = 20, buttonHeight = 20;
    int textX = 30, textY = 0, textWidth = 0, textHeight = 0;
    bool operator==(const RadioRowPlace &) const = default;
};

// The text column beside the buttons: the client width less the button
// column, never narrower than one pixel (a narrower list would leave the
// line count undefined).
int RadioTextColumnWidth(int clientWidth);
// Lines a text of that one-line width takes in the column, rounded up; 0 for
// an empty text.
int RadioLineCount(int textWidth, int columnWidth);

// Lays the rows out from the top, shifted up by the scroll position; fills
// `rows` (as many as extents) and returns the content height.
int LayoutRadioRows(std::span<const RadioTextExtent> extents, int clientWidth, int scrollPos,
                    std::span<RadioRowPlace> rows);

// The wheel moves 20 pixels per turn whatever its size, and stops where the
// last row reaches the bottom of the window.
int RadioWheelScroll(int pos, bool forward, int contentHeight, int clientHeight);

enum class RadioScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Other };
// The scroll bar moves by lines of 20 and pages of 100, or to the thumb; it
// may move until only the content's last pixel row stays at the top.
int RadioBarScroll(int pos, RadioScrollRequest request, int thumbPos, int contentHeight);

// Whether the scroll bar shows: the content is taller than the window.
bool RadioNeedsScrollBar(int contentHeight, int clientHeight);

// The selected item of a list of `count` items; -1 for none.
class RadioSelection {
public:
    void SetCount(int count);
    int Count() const { return m_count; }
    // A radio button of the list was clicked: its item becomes the selection.
    // False for an id that names no item.
    bool OnButtonClicked(int controlId);
    // Selects the item; an index that names no item clears the selection
    // (no button stays checked, so none may be reported).
    void SetCurSel(int index);
    // The selected item, when one is selected.
    bool GetCurSel(int &index) const;
    int Selected() const { return m_selected; }
    void Clear();

private:
    int m_count = 0;
    int m_selected = -1;
};
