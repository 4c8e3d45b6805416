// The scrolling area of the call-settings page: the rows of the lines' tab
// and of the registered numbers' tab, one tab's rows shown at a time. The
// wheel scrolls 16 pixels a notch.
#pragma once

#include "CallSettingDeps.h"

#include <wx/scrolwin.h>

#include <vector>

class CCallSettingItemDlg;

class CCallSettingViewDlg final : public wxScrolled<wxPanel> {
public:
    static constexpr int kRowHeight = 29;
    static constexpr int kScrollStep = 16;

    CCallSettingViewDlg(wxWindow *parent, const CallSettingDeps &deps);

    // Rebuilds every row from the lines read again and the registered numbers.
    void LoadData();
    // 0 keeps the current tab.
    void ShowTab(int nTab);

    const std::vector<CCallSettingItemDlg *> &LineItems() const { return m_listLineItem; }
    const std::vector<CCallSettingItemDlg *> &TransNoItems() const { return m_listTransNoItem; }

private:
    void Relayout();
    void OnSize(wxSizeEvent &event);
    void OnWheel(wxMouseEvent &event);

    const CallSettingDeps &m_deps;
    int m_nCurrentTab = 1;
    // Children: wx destroys them with the view.
    std::vector<CCallSettingItemDlg *> m_listLineItem;
    std::vector<CCallSettingItemDlg *> m_listTransNoItem;
};
