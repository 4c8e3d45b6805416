#include "memo_exports.h"

#include "CQDBManager.h"
#include "SpreadsheetWriter.h"
#include "daily_log.h"
#include "memo_export_rows.h"

namespace {

bool Write(const std::string &path, const SheetTable &table, CDailyLog &log, const char *where)
{
    std::string strError;
    if (WriteXlsx(path, table, &strError))
        return true;
    log.WriteF("%s ERROR. 내보내기 실패. strError=%s", where, strError.c_str());
    return false;
}

} // namespace

bool ExportTodoMemos(const std::string &path, const CTodoMemoTbDataList &list, CDailyLog &log)
{
    return Write(path, TodoMemoTable(list), log, "CTodoMemoViewDlg::OnBnClicked_btnExport()");
}

bool ExportCallMemos(const std::string &path, CQDBManager &db, const std::map<int, std::string> &classNames,
                     int nClass, int nProgress, CDailyLog &log)
{
    CCallMemoTbDataList list;
    db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::InsTimeDesc, 0, nClass, nProgress, list);
    const CallLookup calls = LocalCallLookup(db);
    return Write(path, CallMemoExportTable(list, calls, classNames), log, "CCallMemoViewDlg::OnBnClicked_btnExport()");
}
