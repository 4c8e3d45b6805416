// The migration window: it loads libCorvelle.so from the program folder,
// drives it in its start or to-do mode and shows the library's progress
// reports while it waits for the end report. A library that goes quiet for
// the whole response time-out ends the window with Cancel.
#pragma once

#include "UserDataMigrationCore.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>

class CDailyLog;
class wxGauge;
class wxStaticText;
class wxThreadEvent;

class CUserDataMigrationDlg final : public wxDialog, private IMigrationWindow {
public:
    static constexpr std::chrono::milliseconds kDefaultResponseTimeout{std::chrono::minutes(2)};

    // programFolder ends with "/".
    CUserDataMigrationDlg(const std::string &programFolder, CDailyLog &log,
                          std::chrono::milliseconds responseTimeout = kDefaultResponseTimeout);
    ~CUserDataMigrationDlg() override;

    CUserDataMigrationCore &Core() { return m_core; }
    // wxID_OK or wxID_CANCEL.
    int DoModal();
    // Tests answer the questions; the default raises a box.
    void SetAsker(std::function<bool(const std::string &)> ask) { m_ask = std::move(ask); }

private:
    bool AskYesNo(const std::string &strText) override;
    void ShowProgress(const std::string &strText) override;
    void *LibraryWindow() override;

    void OnResponse(wxThreadEvent &event);
    void OnTimeout(wxTimerEvent &);
    // The window, its text and its gauge, made once.
    void MakeWindow();
    void Step(unsigned int uMsg);
    void EndIfDone();

    CDailyLog &m_log;
    CorvelleLibrary m_library;
    CUserDataMigrationCore m_core;
    std::chrono::milliseconds m_responseTimeout;
    wxTimer m_timeout;
    // Ending waits while a window runs modal inside this one.
    wxTimer m_endRetry;
    wxStaticText *m_pText = nullptr;
    wxGauge *m_pGauge = nullptr;
    std::function<bool(const std::string &)> m_ask;
    std::string m_strLibraryPath;
};
