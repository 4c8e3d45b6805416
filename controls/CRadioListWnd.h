// A scrollable list of radio buttons, each with a text beside it that wraps
// to the list's width. The owner adds the items and reads the chosen one;
// a click on an item's button selects that item.
#pragma once

#include "radio_list_model.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/window.h>

#include <string>
#include <vector>

class wxRadioButton;
class wxStaticText;

class CRadioListWnd : public wxWindow {
public:
    CRadioListWnd() = default;
    // A visible child of `parent` over `rect`. Always true.
    bool Create(wxWindow *parent, const wxRect &rect, wxWindowID id);

    void AddItem(const std::string &text);
    // Deletes every item; nothing stays selected.
    void RemoveAll();
    // The selected item; false, leaving `index` alone, when none is.
    bool GetCurSel(int &index) const { return m_selection.GetCurSel(index); }
    // Checks that item's button alone; an index that names no item unchecks
    // every button and clears the selection.
    void SetCurSel(int index);

    int GetItemCount() const { return static_cast<int>(m_buttons.size()); }
    wxRadioButton *GetButton(int index) const { return m_buttons.at(index); }
    wxStaticText *GetText(int index) const { return m_texts.at(index); }
    int GetScrollPosition() const { return m_scrollPos; }
    int GetContentHeight() const { return m_contentHeight; }
    bool HasVisibleScrollBar() const;

private:
    void Relayout();
    void UpdateScrollBar();
    void ScrollTo(int pos);
    void CheckOnly(int index);

    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnWheel(wxMouseEvent &event);
    void OnScroll(wxScrollWinEvent &event);
    void OnButton(wxCommandEvent &event);

    wxRadioButton *m_none = nullptr; // hidden; checked when no item is
    wxFont m_font;
    wxColour m_background{248, 248, 248};
    std::vector<std::string> m_labels;
    std::vector<wxRadioButton *> m_buttons; // children: wx destroys them with the list
    std::vector<wxStaticText *> m_texts;
    RadioSelection m_selection;
    int m_contentHeight = 0;
    int m_scrollPos = 0;
};
