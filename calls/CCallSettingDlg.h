// The call-settings page the main area opens under its line-state button:
// a title band, two tabs (the lines' states, the registered forwarding
// numbers) and the scrolling rows of the shown tab.
#pragma once

#include "CallSettingDeps.h"

#include <wx/dialog.h>

class CCallSettingViewDlg;
class CHoverButton;
class wxStaticText;

class CCallSettingDlg final : public wxDialog {
public:
    static constexpr int IDC_TAB_LINES = 1169;
    static constexpr int IDC_TAB_NUMBERS = 1170;
    static constexpr int IDC_CLOSE = 1012;

    // deps outlives the page.
    CCallSettingDlg(wxWindow *parent, CallSettingDeps deps);

    void ReloadData();
    void ShowTab(int nTab);
    int CurrentTab() const { return m_nCurrentTab; }
    CCallSettingViewDlg &View() { return *m_pView; }
    wxStaticText *Note() const { return m_pNote; }

private:
    void OnPaint(wxPaintEvent &event);
    void OnTab(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);

    CallSettingDeps m_deps;
    CHoverButton *m_pTab1 = nullptr;
    CHoverButton *m_pTab2 = nullptr;
    CHoverButton *m_pClose = nullptr;
    wxStaticText *m_pTitle = nullptr;
    wxStaticText *m_pNote = nullptr;
    CCallSettingViewDlg *m_pView = nullptr;
    int m_nCurrentTab = 1;
};
