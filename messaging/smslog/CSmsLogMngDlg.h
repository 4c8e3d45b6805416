// The message-history page of the main area: the line filter, the search,
// the refresh and the six kind tabs over the list window.
#pragma once

#include "CMainAreaPage.h"
#include "refresh_gate.h"

#include <wx/timer.h>

#include <array>
#include <string>

class CHoverButton;
class CSmsLogViewDlg;
class IHistoryHost;
class ISmsLogService;
class wxChoice;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CSmsLogMngDlg : public CMainAreaPage {
public:
    enum { TIMER_LINE_FILTER = 27 };

    // refreshGate paces the refresh button: the main window's counts from
    // the making of its main area; tests hand in their own clock.
    CSmsLogMngDlg(wxWindow *parent, IHistoryHost &host, ISmsLogService &service, CRefreshGate refreshGate = {});
    ~CSmsLogMngDlg() override;

    // ---- CMainAreaPage ----
    // After a login: the lines, then every message.
    void InitData() override;
    void FocusListFirstRow() override;
    void HideAllPopups() override;
    // The last page, every row of it checked, then the list's own delete.
    void DeleteOldItems() override;

    void OnBnClicked_btnAll() { SetLogKind(0); }
    void SetLogKind(int nLogKind);
    void OnBnClicked_btnSearch();
    void UserPhoneList_Init();
    // The line filter's timer, as when it fires.
    void OnLineFilterTimer();

    CSmsLogViewDlg &View() { return *m_pSmsLogViewDlg; }
    wxChoice &LineFilter() { return *m_pLine; }
    wxTextCtrl &SearchBox() { return *m_pSearch; }
    bool IsLineTimerRunning() const { return m_lineTimer.IsRunning(); }
    int LogKind() const { return m_nLogKind; }
    const std::string &SearchKeyword() const { return m_strSearchKeyword; }
    bool IsTabPressed(int nLogKind) const;

private:
    void Reposition();
    void OnPaint(wxPaintEvent &event);
    void OnCharHook(wxKeyEvent &event);

    IHistoryHost &m_host;
    std::string m_strSelectedUserPhone;
    std::string m_strSearchKeyword;
    int m_nLogKind = 0;
    CSmsLogViewDlg *m_pSmsLogViewDlg = nullptr;
    wxChoice *m_pLine = nullptr;
    wxTextCtrl *m_pSearch = nullptr;
    wxStaticBitmap *m_pLinePicture = nullptr;
    wxStaticText *m_pLineLabel = nullptr;
    CHoverButton *m_pBtnSearch = nullptr;
    CHoverButton *m_pBtnRefresh = nullptr;
    std::array<CHoverButton *, 6> m_tabs{};
    wxTimer m_lineTimer;
};
