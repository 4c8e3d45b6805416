// One row of the call-settings page: on the lines' tab a line's number and
// the button with its state, which opens the state menu; on the numbers'
// tab a registered forwarding number and its save button.
#pragma once

#include "CallSettingDeps.h"
#include "call_setting_menu.h"

#include <wx/panel.h>

#include <string>

class CHoverButton;
class Q_Edit;

class CCallSettingItemDlg final : public wxPanel {
public:
    static constexpr int IDC_ITEM_NUMBER = 1172;
    static constexpr int IDC_ITEM_BUTTON = 1171;
    static constexpr int kModeLine = 1;
    static constexpr int kModeNumber = 2;

    CCallSettingItemDlg(wxWindow *parent, const CallSettingDeps &deps, int nItemMode, int nItemIndex);

    // Shows the row's texts for its members.
    void SetTexts();
    // The state menu for the line's current state and targets (reloads the
    // lines); nullopt when the row's line is gone.
    std::optional<CallSettingMenu> BuildStateMenu();
    // A command of the state menu; true when the new state was confirmed.
    bool SetLineState_UserPhone(unsigned id);
    // Saves the typed forwarding number of the slot.
    void Action_TransNo();

    Q_Edit *NumberBox() const { return m_pNumber; }
    CHoverButton *ActionButton() const { return m_pButton; }
    std::string ButtonCaption() const;

    int m_nItemMode;
    int m_nItemIndex;
    std::string m_strUserPhone;
    int m_nUserPhoneState = 0;
    std::string m_strForwardPhone;
    std::vector<std::string> m_listForwardPhone;

private:
    void OnButton(wxCommandEvent &event);
    void OnMenu(wxCommandEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnPaint(wxPaintEvent &event);
    void Message(const std::string &text);

    const CallSettingDeps &m_deps;
    Q_Edit *m_pNumber = nullptr;
    CHoverButton *m_pButton = nullptr;
    wxRect m_rcFrame;
};
