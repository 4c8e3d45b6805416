// The manual recording synchronisation: per line (a list of the user's lines
// with a button each) or all lines at once with one report.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

class CBodyDrag;
class CHoverButton;
class IHistoryHost;
class wxRadioButton;
class wxScrolledWindow;

class CRecordSyncSelfDlg : public wxDialog {
public:
    enum {
        ID_BTN_X = 1012,
        ID_RDO_PER_LINE = 1348,
        ID_RDO_ALL_LINES = 1349,
        ID_VIEW = 24000,
        ID_LINE_BUTTON0 = 30000
    };

    CRecordSyncSelfDlg(wxWindow *parent, IHistoryHost &host);
    ~CRecordSyncSelfDlg() override;

    void ChoosePerLine(bool bPerLine);
    void OnBnClickedOk();
    // A line button of the per-line list; 0, or -1 when the request failed.
    int OnButtonClick(int nIndex);
    bool IsChoiceMode() const { return m_bChoiceMode; }
    int LineCount() const { return static_cast<int>(m_listed.size()); }
    CHoverButton *LineButton(int nIndex) { return m_buttons.at(static_cast<size_t>(nIndex)); }
    CHoverButton &OkButton() { return *m_pOk; }
    CHoverButton &CancelButton() { return *m_pCancel; }
    CHoverButton &CloseButton() { return *m_pX; }

private:
    void Close();
    void OnPaint(wxPaintEvent &event);

    IHistoryHost &m_host;
    bool m_bChoiceMode = true;
    wxRadioButton *m_pPerLine = nullptr;
    wxRadioButton *m_pAllLines = nullptr;
    CHoverButton *m_pOk = nullptr;
    CHoverButton *m_pCancel = nullptr;
    CHoverButton *m_pX = nullptr;
    wxWindow *m_pNote1 = nullptr;
    wxWindow *m_pNote2 = nullptr;
    wxScrolledWindow *m_pView = nullptr;
    std::vector<std::string> m_listed;
    std::vector<CHoverButton *> m_buttons;
    std::unique_ptr<CBodyDrag> m_drag;
};
