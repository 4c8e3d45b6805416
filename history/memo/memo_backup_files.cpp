#include "memo_backup_files.h"

#include "CQDBManager.h"
#include "SpreadsheetWriter.h"
#include "cp949.h"
#include "daily_log.h"
#include "memo_export_rows.h"
#include "text_util.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

int WriteBackup(const std::string &path, SheetTable table, CDailyLog &log, const char *where)
{
    table.columnWidths.clear();
    std::string strError;
    if (!WriteCsvCp949(path, table, &strError)) {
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
    CCallMemoTbDataList list;
    const int nRet = db.CallMemo_GetList_ByMemoType(1, CallMemoOrder::InsTimeDesc, 0, list);
    if (nRet != DBRET_OK) {
        log.WriteF("CCallMemoViewDlg::SaveAsCsv_PriCallMemo() ERROR. 개인통화메모 조회 실패. nRet=%d", nRet);
        return -1;
    }
    SheetTable table;
    table.headers = CallMemoCsvColumns();
    const CallLookup calls = LocalCallLookup(db);
    for (const auto &memo : list.m_listData)
        table.rows.push_back(PriCallMemoRow(*memo, calls));
    return WriteBackup(path, std::move(table), log, "CCallMemoViewDlg::SaveAsCsv_PriCallMemo()");
}

int LoadFromCsv_Memo(const std::string &path, int nMinFields, ImportRows &rows, CDailyLog &log,
                     const SpreadsheetLimits &limits)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.WriteF("LoadFromCsv() File not found. strCsvFilePath=%s", path.c_str());
        return -1;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > limits.nMaxFileBytes) {
        log.WriteF("LoadFromCsv() ERROR. 파일 크기 제한 초과. nSize=%llu", static_cast<unsigned long long>(size));
        return -3;
    }
    ImportRows read;
    bool bNamesLine = true;
    while (in.good()) {
        std::vector<std::string> record = ReadCsvRecord(in, ',', nMinFields);
        if (record.empty())
            break;
        if (bNamesLine) {
            bNamesLine = false;
            continue;
        }
        if (read.size() >= limits.nMaxRows || record.size() > limits.nMaxColumns) {
            log.WriteF("LoadFromCsv() ERROR. 행/열 제한 초과. nRows=%zu, nFields=%zu", read.size(), record.size());
            return -3;
        }
        for (std::string &field : record) {
            if (field.size() > limits.nMaxCellBytes) {
                log.WriteF("LoadFromCsv() ERROR. 셀 길이 제한 초과. nBytes=%zu", field.size());
                return -3;
            }
            // A byte that is not CP949 is kept as it came rather than losing
            // the memo around it.
            if (auto utf8 = Cp949ToUtf8(field))
                field = std::move(*utf8);
        }
        read.push_back(std::move(record));
    }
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

int ReadImportFile(const std::string &path, int nMinCsvFields, ImportRows &rows, std::string &strError,
                   CDailyLog &log, const SpreadsheetLimits &limits)
{
    if (ImportExtensionOf(path) == ".csv") {
        const int nRet = LoadFromCsv_Memo(path, nMinCsvFields, rows, log, limits);
        if (nRet == -3)
            strError = "파일이 너무 크거나 형식이 올바르지 않습니다.";
        return nRet;
    }
    SpreadsheetRows sheet = ReadSpreadsheet(path, limits);
    if (!sheet.Ok()) {
        strError = sheet.strError;
        log.WriteF("GetExcelMemoData_excel() ERROR. strError=%s", sheet.strError.c_str());
        return -109;
    }
    // A used range of one cell holds no rows.
    if (sheet.rows.size() == 1 && sheet.rows.front().size() <= 1)
        sheet.rows.clear();
    // Trailing blanks of texts go; a row of the sheet keeps its empty cells.
    for (auto &row : sheet.rows)
        for (std::string &cell : row)
            while (!cell.empty() && cell.back() == ' ')
                cell.pop_back();
    rows = std::move(sheet.rows);
    return 0;
}
