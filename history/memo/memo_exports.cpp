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

// A connection of the export's own to the place's file; false, with a log
// line, when it cannot be opened.
bool OpenOwn(CQDBManager &db, const CQDBManager::Place &place, CDailyLog &log, const char *where)
{
    std::string strError;
    if (db.OpenDB(place, strError))
        return true;
    log.WriteF("%s ERROR. 내보내기 실패. 데이터 파일 연결 실패. %s", where, strError.c_str());
    return false;
}

constexpr char kTodoWhere[] = "CTodoMemoViewDlg::OnBnClicked_btnExport()";
constexpr char kCallMemoWhere[] = "CCallMemoViewDlg::OnBnClicked_btnExport()";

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
    return Write(path, TodoMemoHead(), rows, log, kTodoWhere);
}

bool ExportCallMemos(const std::string &path, CQDBManager &db, const std::map<int, std::string> &classNames, int nClass,
                     int nProgress, CDailyLog &log)
{
    const CallMemoListFilter filter{0, nClass, nProgress, false, ""};
    int nCount = 0;
    if (db.CallMemo_CountUpTo(filter, 0, nCount) != DBRET_OK) {
        log.WriteF("%s ERROR. 내보내기 실패. reading the memos", kCallMemoWhere);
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
    return Write(path, CallMemoExportHead(), rows, log, kCallMemoWhere);
}

bool ExportTodoMemos(const std::string &path, const CQDBManager::Place &place, CDailyLog &log)
{
    CQDBManager db;
    return OpenOwn(db, place, log, kTodoWhere) && ExportTodoMemos(path, db, log);
}

bool ExportCallMemos(const std::string &path, const CQDBManager::Place &place,
                     const std::map<int, std::string> &classNames, int nClass, int nProgress, CDailyLog &log)
{
    CQDBManager db;
    return OpenOwn(db, place, log, kCallMemoWhere) &&
           ExportCallMemos(path, db, classNames, nClass, nProgress, log);
}
