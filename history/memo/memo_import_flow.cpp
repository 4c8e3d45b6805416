#include "memo_import_flow.h"

#include "daily_log.h"
#include "memo_page_rules.h"

MemoImportRead ReadMemoImport(MemoImportKind kind, const std::string &path, CDailyLog &log,
                              const SpreadsheetLimits &limits)
{
    const bool bTodo = kind == MemoImportKind::TodoMemo;
    MemoImportRead out;
    std::string strError;
    const int nRet = ReadImportFile(path, bTodo ? kTodoCsvFieldCount : kCallMemoCsvFieldCount, out.rows, strError,
                                    log, limits);
    if (nRet != 0) {
        out.rows.clear();
        out.strMessage = ImportFailureMessage(bTodo ? "Todo메모" : "통화메모", nRet);
        if (!strError.empty())
            out.strMessage += "\n" + strError;
        return out;
    }
    if (out.rows.empty() || out.rows.front().empty()) {
        out.strMessage = bTodo ? "불러올 Todo메모 데이터가 없습니다." : "불러올 통화메모 데이터가 없습니다.";
        return out;
    }
    // A CSV read here is a backup of this program: its columns are known.
    out.bPresetBackupLayout = !bTodo && ImportExtensionOf(path) == ".csv";
    log.WriteF("%s listImportData.GetCount()=%zu",
               bTodo ? "CTodoMemoViewDlg::TodoMemo_Import()" : "CCallMemoViewDlg::CallMemo_Import()",
               out.rows.size());
    return out;
}

MemoImportRead ReadMemoImportFromServer(MemoImportKind kind, const MemoServerDownload &download,
                                        CDecryptedBackupFolder &scratch, CDailyLog &log)
{
    const bool bTodo = kind == MemoImportKind::TodoMemo;
    const char *where = bTodo ? "CTodoMemoViewDlg::OnBnClicked_btnTodoMemo_Import()"
                              : "CCallMemoViewDlg::OnBnClicked_btnCallMemo_Import()";
    log.WriteF("%s 사용자데이터서버에서 가져오기.", where);
    std::string strPath;
    int nErrDetail = 0;
    const int nRet = download ? download(bTodo ? "TodoMemo" : "PriCallMemo", scratch, strPath, nErrDetail) : -1;
    log.WriteF("%s UserDataServer_DownloadFile() nRet=%d, nErrDetail=%d", where, nRet, nErrDetail);
    if (nRet != 0 || strPath.empty()) {
        MemoImportRead failed;
        failed.strMessage = ServerDownloadFailureMessage(kind, nRet != 0 ? nRet : -1, nErrDetail);
        return failed;
    }
    return ReadMemoImport(kind, strPath, log);
}

std::string ServerDownloadFailureMessage(MemoImportKind kind, int nResult, int nDetail)
{
    return StringFormat("서버에 저장된 %s를 정상적으로 불러오지 못 했습니다.\n\n에러번호=%d (%d)",
                        kind == MemoImportKind::TodoMemo ? "Todo메모" : "개인통화메모", nResult, nDetail);
}
