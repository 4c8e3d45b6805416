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

int UserDataServer_DownloadFile(const std::string &, CDecryptedBackupFolder &, std::string &strPath, int &nErrDetail)
{
    strPath.clear();
    nErrDetail = 0;
    return -1;
}

std::string ServerDownloadFailureMessage(MemoImportKind kind, int nResult, int nDetail)
{
    return StringFormat("서버에 저장된 %s를 정상적으로 불러오지 못 했습니다.\n\n에러번호=%d (%d)",
                        kind == MemoImportKind::TodoMemo ? "Todo메모" : "개인통화메모", nResult, nDetail);
}
