#include "memo_exports.h"

#include "CQDBManager.h"
#include "SpreadsheetWriter.h"
#include "daily_log.h"
#include "memo_export_rows.h"

namespace {

bool Write(const std::string &path, const SheetTable &head, const SheetRowProducer &rows, CDailyLog &log,
           const char *where)
{
    std::string strError;
    if (WriteXlsxRows(path, head, rows, &strError))
        return true;
    log.WriteF("%s ERROR. 내보내기 실패. strError=%s", where, strError.empty() ? "reading the rows" : strError.c_str());
    return false;
}

} // namespace

bool ExportTodoMemos(const std::string &path, CQDBManager &db, CDailyLog &log)
{
    const SheetRowProducer rows = [&db](const SheetRowSink &sink) {
        bool bWritten = true;
        const bool bRead = db.TodoMemo_ForEach([&](const CTodoMemoTbData &memo) {
            bWritten = sink(TodoMemoRow(memo));
            return bWritten;
        }) == DBRET_OK;
        return bRead && bWritten;
    };
    return Write(path, TodoMemoHead(), rows, log, "CTodoMemoViewDlg::OnBnClicked_btnExport()");
}

bool ExportCallMemos(const std::string &path, CQDBManager &db, const std::map<int, std::string> &classNames, int nClass,
                     int nProgress, CDailyLog &log)
{
    const CallMemoListFilter filter{0, nClass, nProgress, false, ""};
    int nCount = 0;
    if (db.CallMemo_CountUpTo(filter, 0, nCount) != DBRET_OK) {
        log.WriteF("CCallMemoViewDlg::OnBnClicked_btnExport() ERROR. 내보내기 실패. reading the memos");
        return false;
    }
    const CallLookup calls = LocalCallLookup(db);
    const SheetRowProducer rows = [&](const SheetRowSink &sink) {
        size_t nNo = static_cast<size_t>(nCount);
        bool bWritten = true;
        const bool bRead = db.CallMemo_ForEach(filter, [&](const CCallMemoTbData &memo) {
            bWritten = sink(CallMemoExportRow(memo, nNo--, calls, classNames));
            return bWritten;
        }) == DBRET_OK;
        return bRead && bWritten;
    };
    return Write(path, CallMemoExportHead(), rows, log, "CCallMemoViewDlg::OnBnClicked_btnExport()");
}
