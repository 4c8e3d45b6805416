// The call-memo page of the main area: the class and progress filters, the
// search, the refresh and the three kind tabs over the call-memo list.
#pragma once

#include "CMainAreaPage.h"
#include "memo_page_rules.h"

#include <array>
#include <string>

class CCallMemoViewDlg;
class IMemoPageHost;
class CHoverButton;
class CImageComboBox;
class wxTextCtrl;

class CCallMemoMngDlg : public CMainAreaPage {
public:
    // refreshGate paces the refresh button: the main window's counts from
    // the making of its main area.
    CCallMemoMngDlg(wxWindow *parent, IMemoPageHost &host, CRefreshGate refreshGate);

    // ---- CMainAreaPage ----
    // After a login: filters reset, tab "전체", page 1 of all memos.
    void InitData() override;
    void FocusListFirstRow() override;
    // The last page, every row of it checked, then the list's own delete.
    void DeleteOldItems() override;

    // The class names changed: the list refilled, the class filter back to 0, no reload.
    void InitCallClass();
    // Tabs "전체", "개인메모", "공유메모" (kinds 0, 1, 2).
    void OnKindTab(int nKind);
    void OnBnClicked_btnSearch();
    // A caller popup's number put in the search box and searched.
    void SearchByKeyword(const std::string &strKeyword);
    void OnClassSelected();
    void OnProgressSelected();

    CCallMemoViewDlg &View() { return *m_pCallMemoViewDlg; }
    // A filter list opened: its first row reads " 선택안함" from then on.
    void OnFilterDropDown(CImageComboBox &filter);

    CImageComboBox &ClassFilter() { return *m_pClass; }
    CImageComboBox &ProgressFilter() { return *m_pProgress; }
    wxTextCtrl &SearchBox() { return *m_pSearch; }
    const CCallMemoPageFilters &Filters() const { return m_filters; }

private:
    void ShowRequest(const CallMemoListRequest &request);
    void PressTab(int nKind);
    void Reposition();
    void OnPaint(wxPaintEvent &event);
    void OnCharHook(wxKeyEvent &event);

    IMemoPageHost &m_host;
    CCallMemoPageFilters m_filters;
    CCallMemoViewDlg *m_pCallMemoViewDlg = nullptr;
    CImageComboBox *m_pClass = nullptr;
    CImageComboBox *m_pProgress = nullptr;
    wxTextCtrl *m_pSearch = nullptr;
    CHoverButton *m_pBtnSearch = nullptr;
    CHoverButton *m_pBtnRefresh = nullptr;
    std::array<CHoverButton *, 3> m_tabs{};
};
