// A pop-up menu drawn by the program: a vertical caption on a colour
// gradient bar along its left edge and the items beside it. The import
// window offers its column names in one. A chosen item sends wxEVT_MENU with
// the item's id to the owner window.
#pragma once

#include <wx/popupwin.h>

#include <string>
#include <vector>

class CSideBarMenu : public wxPopupTransientWindow {
public:
    explicit CSideBarMenu(wxWindow *owner);

    // The caption; line breaks stack it vertically.
    void SetSideBarText(const std::string &text);
    // Appends an item; an empty text is a separator.
    void AppendItem(int id, const std::string &text);
    // Sizes the menu to its items and shows it with its top-left corner at
    // that screen point.
    void ShowAt(const wxPoint &screenPos);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item under the pointer or chosen by the arrow keys; -1 for none.
    int GetSelectedIndex() const { return m_selected; }
    // An item's rectangle in the menu's client area.
    wxRect GetItemRect(int index) const;

private:
    struct Item {
        int id;
        std::string text;
        wxSize size;
    };
    void Measure();
    int ItemAt(const wxPoint &point) const;
    void Select(int index);
    void Choose(int index);
    void MoveSelection(int delta);

    void OnPaint(wxPaintEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeave(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnKeyDown(wxKeyEvent &event);

    wxWindow *m_owner;
    std::string m_caption;
    std::vector<Item> m_items;
    int m_selected = -1;
    int m_itemWidth = 0;
};
