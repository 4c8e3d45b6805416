// The modal window "데이터 가져오기": the rows read from a file, a field
// name per column (chosen from the header's menu), ticks, and "완료", which
// runs the import of the grid's data type.
#pragma once

#include "CImportGridModel.h"
#include "call_memo_import.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <map>

class CDataListCtrl;
class CHoverButton;

class CDataImportDlg : public wxDialog, private IImportGridUi {
public:
    static constexpr int IDC_LIST = 1151;
    static constexpr int IDC_BTN_SELECT_ALL = 1152;
    static constexpr int IDC_BTN_OK = 1056;
    static constexpr int kFirstMenuCommand = 30000;

    struct Context {
        CQDBManager *pDb = nullptr;
        CDailyLog *pLog = nullptr;
        ICallMemoImportService *pCallMemoService = nullptr;  // type 3 only
        std::map<int, std::string> classNames;
    };

    CDataImportDlg(wxWindow *pParent, CImportGridModel &model, Context context);

    void OnBnClicked_btnOk();
    void OnBnClicked_btnSelectAll();
    void OnHeaderClick(int nColumn);
    void OnColumnNameMenu(int nCommand);
    CDataListCtrl *Grid() const { return m_grid; }
    // Questions and messages go here instead of boxes (the window tests).
    void SetUiOverride(IImportGridUi *ui) { m_uiOverride = ui; }

private:
    void Inform(const std::string &text) override;
    bool Ask(const std::string &text, bool bYesDefault) override;
    void Listing();
    void SyncTicksFromGrid();
    void SyncTicksToGrid();
    void Relayout();

    CImportGridModel &m_model;
    Context m_ctx;
    CDataListCtrl *m_grid = nullptr;
    CHoverButton *m_btnSelectAll = nullptr;
    CHoverButton *m_btnOk = nullptr;
    wxTimer m_readyTimer;
    int m_nClickedColumn = -1;
    bool m_bAllSelected = false;
    IImportGridUi *m_uiOverride = nullptr;
};
