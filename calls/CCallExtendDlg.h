// The call-extension window a caller popup opens while the service is about
// to end its call: no extension, 5, 10 or 15 minutes more, or no automatic
// end at all. One request per choice; a refused one keeps the window open.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>

class CDailyLog;
class CHoverButton;
class CRadioListWnd;
class CTellaneService;
class wxStaticText;

class CCallExtendDlg final : public wxDialog {
public:
    static constexpr int IDC_OK = 1056;
    static constexpr int IDC_CANCEL = 1066;
    static constexpr int IDC_CHOICES = 1345;
    static constexpr int TIMER_CALL_END_BALLOON = 35;

    CCallExtendDlg(wxWindow *parent, CTellaneService &service, CDailyLog &log);
    ~CCallExtendDlg() override;

    void OnBnClickedOk();
    // The blinking line that the call ends soon (a second call replaces it).
    void ShowEndWarning();

    CRadioListWnd &Choices() { return *m_pChoices; }
    CHoverButton &OkButton() { return *m_pOk; }
    wxStaticText *WarningLine() const { return m_pWarningWnd; }
    bool IsWarningVisible() const { return m_bWarningVisible; }

    int64_t m_llCallLogNo = -1;
    std::string m_strCallId;
    int m_nCallType = 0; // 2 incoming, 1 outgoing

private:
    void OnPaint(wxPaintEvent &event);
    void OnTimer(wxTimerEvent &event);

    CTellaneService &m_service;
    CDailyLog &m_log;
    CHoverButton *m_pOk = nullptr;
    CRadioListWnd *m_pChoices = nullptr;
    wxStaticText *m_pWarningWnd = nullptr;
    wxTimer m_timerWarning;
    bool m_bWarningVisible = false;
};
