#include "memo_backup_files.h"

#include "CQDBManager.h"
#include "SpreadsheetWriter.h"
#include "cp949.h"
#include "daily_log.h"
#include "MemoCsvBatches.h"
#include "memo_export_rows.h"
#include "text_util.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

namespace {

int WriteBackup(const std::string &path, SheetTable table, CDailyLog &log, const char *where)
{
    table.columnWidths.clear();
    std::string strError;
    // Every client of the account reads these files from the data server:
    // a memo's line feeds stay bare inside its field, as the file's form has
    // them; only a comma or a quote needs the quotes its reader understands.
    if (!WriteCsvCp949(path, table, &strError, CsvLineBreaks::Bare)) {
        log.WriteF("%s ERROR. 파일 저장 실패. nRows=%zu, strError=%s", where, table.rows.size(), strError.c_str());
        return -2;
    }
    return 0;
}

} // namespace

int SaveAsCsv_TodoMemo(const std::string &path, const CTodoMemoTbDataList &list, CDailyLog &log)
{
    return WriteBackup(path, TodoMemoTable(list), log, "CTodoMemoViewDlg::SaveAsCsv_TodoMemo()");
}

int SaveAsCsv_PriCallMemo(const std::string &path, CQDBManager &db, CDailyLog &log)
{
    // Up to 199,999 memos: each is read, converted and written as it comes,
    // never the whole list at once.
    const CallMemoListFilter filter{1, 0, 0, false, ""};
    const CallLookup calls = LocalCallLookup(db);
    bool bRead = true;
    const SheetRowProducer rows = [&](const SheetRowSink &sink) {
        bool bWritten = true;
        bRead = db.CallMemo_ForEach(filter, [&](const CCallMemoTbData &memo) {
            bWritten = sink(PriCallMemoRow(memo, calls));
            return bWritten;
        }) == DBRET_OK;
        return bRead && bWritten;
    };
    std::string strError;
    // Every client of the account reads these files from the data server:
    // a memo's line feeds stay bare inside its field, as the file's form has
    // them; only a comma or a quote needs the quotes its reader understands.
    if (WriteCsvCp949Rows(path, CallMemoCsvColumns(), rows, &strError, CsvLineBreaks::Bare))
        return 0;
    if (!bRead) {
        log.WriteF("CCallMemoViewDlg::SaveAsCsv_PriCallMemo() ERROR. 개인통화메모 조회 실패.");
        return -1;
    }
    log.WriteF("CCallMemoViewDlg::SaveAsCsv_PriCallMemo() ERROR. 파일 저장 실패. strError=%s", strError.c_str());
    return -2;
}

int LoadFromCsv_Memo(const std::string &path, int nRecordFields, ImportRows &rows, CDailyLog &log,
                     const SpreadsheetLimits &limits, std::string *pstrReason)
{
    CMemoCsvBatches file(limits, log);
    if (const int nRet = file.Open(path, nRecordFields, pstrReason); nRet != 0)
        return nRet;
    // The rows are kept until the end: nothing comes back from a file that
    // breaks a limit anywhere.
    ImportRows read;
    if (const int nRet = file.Next(SIZE_MAX, read, pstrReason); nRet != 0)
        return nRet;
    rows = std::move(read);
    return 0;
}

std::string ImportExtensionOf(const std::string &path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0 || path.size() - dot > name.size())
        return "xls";
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

int ReadImportFile(const std::string &path, int nRecordFields, ImportRows &rows, std::string &strError,
                   CDailyLog &log, const SpreadsheetLimits &limits)
{
    if (ImportExtensionOf(path) == ".csv")
        return LoadFromCsv_Memo(path, nRecordFields, rows, log, limits, &strError);
    SpreadsheetRows sheet = ReadImportSheet(path, limits);
    if (!sheet.Ok()) {
        // The reader's reason is for the log; the user is told in Korean.
        strError = "파일을 스프레드시트로 읽을 수 없습니다.";
        log.WriteF("GetExcelMemoData_excel() ERROR. strError=%s", sheet.strError.c_str());
        return -109;
    }
    // Trailing blanks of texts go; a row of the sheet keeps its empty cells.
    for (auto &row : sheet.rows)
        for (std::string &cell : row)
            while (!cell.empty() && cell.back() == ' ')
                cell.pop_back();
    rows = std::move(sheet.rows);
    return 0;
}
