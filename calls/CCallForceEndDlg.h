// The forced-end window a caller popup opens: the service's default
// announcement and the line's own ones; the chosen one is played and the
// call ends. A refused request keeps the window open.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

class CDailyLog;
class CHoverButton;
class CRadioListWnd;
class CTellaneService;

class CCallForceEndDlg final : public wxDialog {
public:
    static constexpr int IDC_OK = 1056;
    static constexpr int IDC_CANCEL = 1066;
    static constexpr int IDC_MENTS = 1345;

    CCallForceEndDlg(wxWindow *parent, CTellaneService &service, CDailyLog &log);

    // Fills the list: the default announcement, then the line's.
    void LoadCallEndMents();
    void OnBnClickedOk();

    CRadioListWnd &Ments() { return *m_pMents; }
    CHoverButton &OkButton() { return *m_pOk; }

    std::string m_strSvcNum;
    int64_t m_llCallLogNo = -1;
    std::string m_strCallId;
    int m_nCallType = 0;
    std::vector<std::string> m_listMentId;
    std::vector<std::string> m_listMentText;

private:
    void OnPaint(wxPaintEvent &event);

    CTellaneService &m_service;
    CDailyLog &m_log;
    CHoverButton *m_pOk = nullptr;
    CRadioListWnd *m_pMents = nullptr;
};
