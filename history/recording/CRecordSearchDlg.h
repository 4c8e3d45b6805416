// The recording search: five filters (period of at most a month, line,
// peer number, memo text, transcript text), the recorded calls found in a
// paged list of call rows, and their deletion and saving as sound or
// transcript files.
#pragma once

#include "CRecordListDlg.h"
#include "IRecordingService.h"
#include "record_save_plans.h"
#include "record_search.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

class CBodyDrag;
class CCallLogRowSource;
class CQListDlg;
class IHistoryHost;
class wxButton;
class CImageComboBox;
class CHoverButton;
class CDateTimeCtrl;
class wxStaticText;
class wxTextCtrl;

class CRecordSearchDlg : public wxFrame {
public:
    CRecordSearchDlg(wxWindow *parent, IRecordingService &svc, IHistoryHost &host, RecordListHooks hooks);
    ~CRecordSearchDlg() override;

    // Fills the line filter; 0 when no line has a recording service.
    int UserPhoneList_Init();
    void UpdateRecordSummary(const CRecordSummaryData &summary);

    void OnBnClicked_btnSearch();
    void OnBnClicked_btnSelectAll();
    void OnBnClicked_btnSelectClear();
    void OnBnClicked_btnDelete();
    void OnBnClicked_btnSaveRecord();
    void OnBnClicked_btnSaveRecordAll();
    void OnBnClicked_btnSaveText();
    void OnBnClicked_btnSaveTextAll();

    // For tests: the controls and what the window shows.
    CImageComboBox &LineCombo() { return *m_cbUserPhone; }
    CHoverButton &CloseButton() { return *m_pBtnX; }
    wxTextCtrl &NumberEdit() { return *m_edtNumber; }
    wxTextCtrl &MemoEdit() { return *m_edtMemo; }
    wxTextCtrl &ScriptEdit() { return *m_edtScript; }
    CDateTimeCtrl &StartPicker() { return *m_dtcStart; }
    CDateTimeCtrl &EndPicker() { return *m_dtcEnd; }
    std::string CountText() const;
    bool ShowsNoResult() const;
    CQListDlg *ResultList() { return m_pQListDlg; }
    const CCallLogTbDataList *Result() const { return m_listResult.get(); }
    CRecordDownloadDlg *DownloadWindow() { return m_pRecordDownloadDlg; }
    CRecordListDlg *RecordWindow() { return m_pRecordListDlg; }

private:
    void BuildControls();
    void OnPaint(wxPaintEvent &event);
    void OnStartDateChanged();
    void OnTextChanged(wxTextCtrl &edit, wxStaticText &counter, std::string &value);
    RecordSearchFilters ReadFilters();
    void PlayRow(int nIndex);
    void CloseRecordWindow();
    std::vector<const CCallLogTbData *> PageCalls(bool bCheckedOnly, bool bAiOnly) const;
    std::vector<const CCallLogTbData *> AllCalls() const;
    bool HasShownRows();
    void SaveRecords(const std::vector<const CCallLogTbData *> &calls);
    void SaveTexts(const std::vector<const CCallLogTbData *> &calls);
    int Ask(const std::string &text, long style);

    IRecordingService &m_svc;
    IHistoryHost &m_host;
    RecordListHooks m_hooks;
    std::string m_strMemo;
    std::string m_strScriptText;
    std::unique_ptr<CCallLogTbDataList> m_listResult;
    std::unique_ptr<CCallLogRowSource> m_rows;
    CQListDlg *m_pQListDlg = nullptr;
    CRecordDownloadDlg *m_pRecordDownloadDlg = nullptr;
    CRecordListDlg *m_pRecordListDlg = nullptr;

    CImageComboBox *m_cbUserPhone = nullptr;
    CHoverButton *m_pBtnX = nullptr;
    wxTextCtrl *m_edtNumber = nullptr;
    wxTextCtrl *m_edtMemo = nullptr;
    wxTextCtrl *m_edtScript = nullptr;
    wxStaticText *m_stMemoCount = nullptr;
    wxStaticText *m_stScriptCount = nullptr;
    wxStaticText *m_stCount = nullptr;
    wxStaticText *m_stNoResult = nullptr;
    CDateTimeCtrl *m_dtcStart = nullptr;
    CDateTimeCtrl *m_dtcEnd = nullptr;
    // Bitmap 686: the frame and the filters' captions.
    wxBitmap m_background;
    std::unique_ptr<CBodyDrag> m_drag;
};
