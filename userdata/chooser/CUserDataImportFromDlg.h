// "사용자데이터 가져오기": asks whether an import reads a file of the PC or
// the copy the automatic backup keeps on the data server. It only records
// the choice; the caller downloads or asks for the file.
#pragma once

#include "import_source_rules.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

class CHoverButton;
class wxRadioButton;

class CUserDataImportFromDlg final : public wxDialog {
public:
    static constexpr int IDC_STATIC_TITLE = 1025;
    static constexpr int IDC_RADIO_PC = 1167;
    static constexpr int IDC_RADIO_SERVER = 1168;
    static constexpr int IDC_BTN_NEXT = 1200;
    static constexpr int IDC_BTN_CANCEL = 1123;

    struct Host {
        std::function<ImportSourceState()> state;
        // Opens the options window on a tab.
        std::function<void(int nTab)> openOptions;
        // A box owned by the chooser: true for Yes (or OK). Tests answer here.
        std::function<bool(wxWindow *owner, const std::string &text, bool bQuestion)> message;
    };

    CUserDataImportFromDlg(wxWindow *parent, Host host);

    std::string m_strServerItemText = kServerItemPriAddress;
    int m_nImportFrom = kImportFromPc;

    // wxID_OK with m_nImportFrom, or wxID_CANCEL.
    int DoModal();
    void OnBnClicked_radioServer();
    void OnBnClicked_btnNext();
    void OnBnClicked_btnCancel();
    wxRadioButton *ServerRadio() const { return m_radioServer; }
    wxRadioButton *PcRadio() const { return m_radioPc; }
    CHoverButton &NextButton() const { return *m_btnNext; }
    CHoverButton &CancelButton() const { return *m_btnCancel; }

private:
    void OnPaint(wxPaintEvent &);

    Host m_host;
    wxRadioButton *m_radioPc = nullptr;
    wxRadioButton *m_radioServer = nullptr;
    CHoverButton *m_btnNext = nullptr;
    CHoverButton *m_btnCancel = nullptr;
};
