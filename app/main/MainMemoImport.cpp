/*
 * Brings call memos or to-do memos from a backup on the data server or a spreadsheet file into the
 * import grid. Both sources end in the same MemoImportRead, so the steps after reading are shared:
 * show its message and stop, or move its rows into a grid model and open the grid over it.
 * Cancelling a choice or getting a message leaves before the grid, and the page is then not
 * reloaded.
 */
#include "MainMemoImport.h"

#include "CDataImportDlg.h"
#include "CHalvickDlg.h"
#include "CTellaneService.h"
#include "FileDialogs.h"
#include "MemoServiceRequests.h"
#include "MessageBoxes.h"
#include "WindowEventsYield.h"
#include "app_titles.h"
#include "daily_log.h"
#include "import_source_rules.h"

#include <wx/filedlg.h>
#include <wx/utils.h>


void RunMemoPageImport(CHalvickDlg &dlg, wxWindow *page, MemoImportKind kind, const std::function<void()> &reload)
{
    const bool bTodo = kind == MemoImportKind::TodoMemo;
    const int nFrom = dlg.ChooseUserDataImportSource(page, bTodo ? kServerItemTodoMemo : kServerItemPriCallMemo);
    // A negative source means that none was chosen.
    if (nFrom < 0)
        return;
    CDailyLog &log = dlg.GetLog();
    // Declared at function level and not in the server branch, so the folder object lasts until
    // the grid has closed.
    CDecryptedBackupFolder scratch(CDecryptedBackupFolder::DefaultBase());
    MemoImportRead read;
    // A download has a made-up name; the user knows it as the server's copy.
    std::string strSource = bTodo ? "서버에 저장된 Todo메모" : "서버에 저장된 개인통화메모";
    if (nFrom == kImportFromServer) {
        read = ReadMemoImportFromServer(
            kind,
            [&dlg](const std::string &strKind, CDecryptedBackupFolder &folder, std::string &strPath, int &nErrDetail) {
                return dlg.UserDataServer_DownloadFile(strKind, folder, strPath, nErrDetail);
            },
            scratch, log);
    } else {
        log.WriteF("%s 사용자PC에서 가져오기.", bTodo ? "CTodoMemoViewDlg::OnBnClicked_btnTodoMemo_Import()"
                                                     : "CCallMemoViewDlg::OnBnClicked_btnCallMemo_Import()");
        const long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
        wxFileDialog files(page, FileDialogTitle({}, style), FileDialogFolder(),
                           wxString::FromUTF8("*.xls;*.xlsx;*.csv"),
                           wxString::FromUTF8("Excel Files( *.xls , *.csv,*.xlsx)|*.xls;*.csv;*.xlsx"), style);
        if (files.ShowModal() != wxID_OK)
            return;
        // Lasts to the end of this branch, so the busy cursor is gone before a message box or the
        // grid appears.
        wxBusyCursor wait;
        strSource = files.GetPath().utf8_string();
        // The largest file the reader takes is parsed in seconds, beside the
        // windows, which stay painted and take no input meanwhile.
        read = RunWhilePainting(dlg.PaintPace(), [&] { return ReadMemoImport(kind, strSource, log); });
        // Clicks and keys made during the read are thrown away here; otherwise they could land on
        // the message box or the grid that opens next.
        DropHeldInput();
    }
    // Any message ends the import, even if some rows were read.
    if (!read.strMessage.empty()) {
        ShowMessageBox(page, read.strMessage, kProductTitle, wxOK | wxICON_INFORMATION);
        return;
    }
    CImportGridModel model(bTodo ? kImportTodoMemo : kImportCallMemo, std::move(read.rows));
    model.SetSourceName(strSource);
    model.SetPace(dlg.PaintPace().Hook());
    if (read.bPresetBackupLayout)
        model.PresetCallMemoBackupLayout();
    // The grid is given the addresses of the model and this object, so both are declared before it
    // and destroyed after it.
    CMemoServiceRequests requests(dlg.GetService().CallLog());
    CDataImportDlg grid(page, model, {&dlg.GetDB(), &log, &requests, dlg.CallClasses()});
    grid.ShowModal();
    // Runs however the grid was closed, since the answer of ShowModal is not looked at.
    if (reload)
        reload();
}
