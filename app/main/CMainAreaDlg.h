// The right-hand part of the main window: five tabs over the five list
// pages, the two buttons of the lines' call state and the operator's
// settings, and the pages themselves. It also sets a line's call state from
// the line-state menu's commands.
#pragma once

#include "MainAreaTabs.h"
#include "refresh_gate.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <array>

class CCallSettingDlg;
class CHalvickDlg;
class CHoverButton;
class CMainAreaPage;

class CMainAreaDlg final : public wxPanel {
public:
    static constexpr int TIMER_FOCUS_ADDRESSBOOK_SEARCH = 19;

    explicit CMainAreaDlg(CHalvickDlg &host);
    ~CMainAreaDlg() override;

    void ShowTab(int nTabCode);
    int CurrentTab() const { return m_nCurrentTab; }
    // The shown page, or null when the current code names none.
    CMainAreaPage *CurrentPage();
    // The page of a tab index (0 address book .. 4 to-do memos), made when
    // first asked for (and loaded, once a login has loaded the pages);
    // null for an index that names no tab.
    CMainAreaPage *Page(int nTabIndex);
    // The page of a tab index when it has been made, else null: for work
    // that a page made later does anyway when it loads (a reload).
    CMainAreaPage *MadePage(int nTabIndex) const;

    // The pages made so far load their first list page after a login; the
    // others load theirs when they are made.
    void InitData();
    // The warnings may be shown once more in this login.
    void ResetWarnings() { m_warnings = MainAreaWarningFlags{}; }
    // After the delay the address book's search box takes the focus.
    void StartSearchFocusTimer(int nDelayMs);
    bool IsSearchFocusPending() const { return m_timerFocus.IsRunning(); }

    // The clock the pages' refresh buttons read, for pages made from now on
    // (a test's runs ahead of the steady clock). Their first press counts
    // from the area's making, as when every page was made with the area.
    void SetRefreshClock(CRefreshGate::Clock clock) { m_refreshClock = std::move(clock); }

    // The line-state menu's command: false when the line is unknown or the
    // state could not be set.
    bool SetLineState_UserPhone(unsigned id);

    // Windows the area opened that must not outlive the login.
    void HideAllPopups();
    // The call-settings page under the line-state button (a new one each time).
    CCallSettingDlg *OpenCallSettings();
    CCallSettingDlg *CallSettingWindow() { return m_pCallSettingDlg; }

    void OnBnClicked_btnAddressbook() { ShowTab(MAINTAB_ADDRESSBOOK); }
    void OnBnClicked_btnCallLog() { ShowTab(MAINTAB_CALLLOG); }
    void OnBnClicked_btnSmsLog() { ShowTab(MAINTAB_SMSLOG); }
    void OnBnClicked_btnCallMemo() { ShowTab(MAINTAB_CALLMEMO); }
    void OnBnClicked_btnTodoMemo() { ShowTab(MAINTAB_TODOMEMO); }

private:
    void OnTabButton(wxCommandEvent &event);
    void OnLineStateButton(wxCommandEvent &event);
    void OnSettingsButton(wxCommandEvent &event);
    void OnLineStateMenu(wxCommandEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnFocusTimer(wxTimerEvent &event);
    void ShowWarning(MainAreaWarning warning);
    void LoadPage(CMainAreaPage &page);
    void PlacePage(CMainAreaPage &page);

    CHalvickDlg &m_host;
    CRefreshGate::Clock m_refreshClock = [] { return std::chrono::steady_clock::now(); };
    // When the area was made: a page's first refresh counts from here, not
    // from the page's own making at its first show.
    const CRefreshGate::TimePoint m_tmMade = m_refreshClock();
    std::array<CHoverButton *, kMainTabCount> m_tabs{};
    // A page is made when its tab is first shown or a road needs it: each
    // holds its widgets and list, which an idle program need not keep for
    // pages the user never opens.
    std::array<CMainAreaPage *, kMainTabCount> m_pages{};
    // A login has loaded the pages: a page made from now on loads at once.
    bool m_bDataLoaded = false;
    CHoverButton *m_pBtnSettings = nullptr;
    CHoverButton *m_pBtnLineState = nullptr;
    int m_nCurrentTab = 0;
    MainAreaWarningFlags m_warnings;
    wxTimer m_timerFocus;
    // A child of the area: wx destroys it with the area.
    CCallSettingDlg *m_pCallSettingDlg = nullptr;
};
