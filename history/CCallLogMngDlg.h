// The call-history page of the main area: the line and class filters, the
// search, the refresh and the six kind tabs over the list window.
#pragma once

#include "CMainAreaPage.h"
#include "refresh_gate.h"

#include <wx/timer.h>

#include <array>
#include <string>

class CCallLogViewDlg;
class IHistoryHost;
class CHoverButton;
class CImageComboBox;
class wxStaticBitmap;
class wxTextCtrl;

class CCallLogMngDlg : public CMainAreaPage {
public:
    enum { TIMER_LINE_FILTER = 27, TIMER_SHOW_LIST_BY_CALLCLASS = 33 };

    // refreshGate paces the refresh button: the main window's counts from
    // the making of its main area.
    CCallLogMngDlg(wxWindow *parent, IHistoryHost &host, CRefreshGate refreshGate = {});
    ~CCallLogMngDlg() override;

    // ---- CMainAreaPage ----
    // After a login: the lines, the class names, the sync notice, all calls.
    void InitData() override;
    void FocusListFirstRow() override;
    void HideAllPopups() override;

    void OnBnClicked_btnAll() { ShowListByLogKind(0); }
    void ShowListByLogKind(int nLogKind);
    // Presses the kind's tab without reloading (the caller popups).
    void SelectLogKind(int nLogKind);
    void SearchByKeyword(const std::string &strKeyword);
    void OnBnClicked_btnSearch();
    void InitCallClass();
    void UserPhoneList_Init();
    // The filters' timers, as when they fire.
    void OnLineFilterTimer();
    void OnClassFilterTimer();
    // The class filter's list opened by the user.
    void OnClassFilterDropDown();

    CCallLogViewDlg &View() { return *m_pCallLogViewDlg; }
    CImageComboBox &LineFilter() { return *m_pLine; }
    CImageComboBox &ClassFilter() { return *m_pClass; }
    wxTextCtrl &SearchBox() { return *m_pSearch; }
    int LogKind() const { return m_nLogKind; }
    int CallClass() const { return m_nCallClass; }
    const std::string &SearchKeyword() const { return m_strSearchKeyword; }

private:
    void PressTab(int nLogKind);
    void Reposition();
    void OnPaint(wxPaintEvent &event);
    void OnCharHook(wxKeyEvent &event);

    IHistoryHost &m_host;
    std::string m_strSelectedUserPhone;
    std::string m_strSearchKeyword;
    int m_nCallClass = 0;
    int m_nLogKind = 0;
    CCallLogViewDlg *m_pCallLogViewDlg = nullptr;
    CImageComboBox *m_pLine = nullptr;
    CImageComboBox *m_pClass = nullptr;
    wxTextCtrl *m_pSearch = nullptr;
    wxStaticBitmap *m_pLinePicture = nullptr;
    CHoverButton *m_pBtnSearch = nullptr;
    CHoverButton *m_pBtnRefresh = nullptr;
    std::array<CHoverButton *, 6> m_tabs{};
    wxTimer m_lineTimer;
    wxTimer m_classTimer;
};

// The log kind of each tab, in tab order.
inline constexpr std::array<int, 6> kCallLogTabKinds = {0, 1, 2, 3, 5, 6};
