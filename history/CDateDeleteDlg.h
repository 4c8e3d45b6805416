// The delete by period: every call or message of a range of days, optionally
// of one line, one other party and one direction; calls with a recording can
// be kept. The service deletes first, then the local database.
#pragma once

#include "period_delete.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>

class CBodyDrag;
class CDateTimeCtrl;
class CHoverButton;
class CImageComboBox;
class IHistoryHost;
class wxCheckBox;
class wxTextCtrl;

class CDateDeleteDlg : public wxDialog {
public:
    enum { ID_BTN_DELETE = 1280, ID_BTN_CLOSE = 1012 };

    // reload: the history list of the kind after a completed run.
    CDateDeleteDlg(wxWindow *parent, IHistoryHost &host, std::function<void()> reload);
    ~CDateDeleteDlg() override;
    // The message-history mode.
    void SetSmsLogMode();
    bool IsSmsLogMode() const { return m_nType == 2; }

    // The window's inputs, as the delete reads them.
    PeriodDeleteFilter Filter() const;
    void SetFilter(const PeriodDeleteFilter &filter);
    void OnBnClickedbtndelete();

    // The pickers of the first and the last day.
    CDateTimeCtrl &FromPicker() { return *m_pFrom; }
    CDateTimeCtrl &ToPicker() { return *m_pTo; }
    // The line and the direction lists.
    CImageComboBox &LineCombo() { return *m_pLine; }
    CImageComboBox &DirectionCombo() { return *m_pDirection; }
    CHoverButton &DeleteButton() { return *m_pDelete; }

private:
    void FillLines();
    void OnPaint(wxPaintEvent &event);

    IHistoryHost &m_host;
    std::function<void()> m_reload;
    int m_nType = 1;
    CDateTimeCtrl *m_pFrom = nullptr;
    CDateTimeCtrl *m_pTo = nullptr;
    CImageComboBox *m_pLine = nullptr;
    wxTextCtrl *m_pPeer = nullptr;
    CImageComboBox *m_pDirection = nullptr;
    wxCheckBox *m_pKeepRecorded = nullptr;
    CHoverButton *m_pDelete = nullptr;
    wxWindow *m_pTitle = nullptr;
    std::unique_ptr<CBodyDrag> m_drag;
};
