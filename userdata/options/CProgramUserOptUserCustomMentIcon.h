// The icon picker of a guide item: twelve icons with a radio beside each,
// OK and Cancel. It answers the item that opened it and hides; the item
// reuses it for the next choice.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <functional>
#include <string>

class wxRadioButton;

class CProgramUserOptUserCustomMentIcon final : public wxDialog {
public:
    static constexpr int IDC_RADIO_FIRST = 1241;
    static constexpr int IDC_OK = 1056;
    static constexpr int IDC_CANCEL = 1066;

    // answer: the chosen key, or nullopt-like empty with chosen false on
    // Cancel or Escape.
    using AnswerFn = std::function<void(bool chosen, const std::string &key)>;

    CProgramUserOptUserCustomMentIcon(wxWindow *owner, int selected, AnswerFn answer);

    void SetSelectedIndex(int index);
    // The index of the selected radio; -1 when none is.
    int SelectedIndex() const;
    void OnBnClickedOk();
    void OnBnClickedCancel();

private:
    void OnPaint(wxPaintEvent &event);
    wxPoint RadioPos(int index) const;

    std::array<wxRadioButton *, 12> m_radios{};
    AnswerFn m_answer;
};
