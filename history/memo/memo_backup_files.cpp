#include "memo_backup_files.h"

#include "CQDBManager.h"
#include "SpreadsheetWriter.h"
#include "cp949.h"
#include "daily_log.h"
#include "PrivateFiles.h"
#include "csv_text_encoding.h"
#include "memo_export_rows.h"
#include "text_util.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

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

int LoadFromCsv_Memo(const std::string &path, int nRecordFields, ImportRows &rows, CDailyLog &log,
                     const SpreadsheetLimits &limits, std::string *pstrReason)
{
    const auto refuse = [&](const char *reason) {
        if (pstrReason)
            *pstrReason = reason;
        return -3;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec && !std::filesystem::exists(path)) {
        log.WriteF("LoadFromCsv() File not found. strCsvFilePath=%s", path.c_str());
        return -1;
    }
    if (ec || size > limits.nMaxFileBytes) {
        log.WriteF("LoadFromCsv() ERROR. 파일 크기 제한 초과. nSize=%llu", static_cast<unsigned long long>(size));
        return refuse(kCsvTooLargeText);
    }
    std::string bytes;
    if (fileutil::ReadWholeFile(path, bytes) != fileutil::ReadResult::Read) {
        log.WriteF("LoadFromCsv() File not found. strCsvFilePath=%s", path.c_str());
        return -1;
    }
    // The encoding is decided once for the whole file: a field on its own
    // may read as either.
    const std::optional<CsvFileText> text = DecodeCsvFileText(bytes);
    if (!text) {
        log.WriteF("LoadFromCsv() ERROR. CP949도 UTF-8도 아닌 파일. strCsvFilePath=%s", path.c_str());
        return refuse(kCsvEncodingUnreadableText);
    }
    log.WriteF("LoadFromCsv() 인코딩=%s", text->encoding == CsvTextEncoding::Cp949  ? "CP949"
                                           : text->encoding == CsvTextEncoding::Utf8 ? "UTF-8"
                                                                                     : "ASCII");
    std::istringstream in(text->strUtf8);
    ImportRows read;
    // The names line ends at its first line break. A fixed width alone
    // would fit only files of that width and join the rows of a narrower
    // one.
    const int nNames = static_cast<int>(ReadCsvRecord(in, ',', 1).size());
    const int nMinFields = std::min(nNames, nRecordFields);
    while (nMinFields > 0 && in.peek() != std::istream::traits_type::eof()) {
        std::vector<std::string> record = ReadCsvRecord(in, ',', nMinFields);
        if (record.empty())
            break;
        if (read.size() >= limits.nMaxRows || record.size() > limits.nMaxColumns) {
            log.WriteF("LoadFromCsv() ERROR. 행/열 제한 초과. nRows=%zu, nFields=%zu", read.size(), record.size());
            return refuse(kCsvTooLargeText);
        }
        for (const std::string &field : record) {
            if (field.size() > limits.nMaxCellBytes) {
                log.WriteF("LoadFromCsv() ERROR. 셀 길이 제한 초과. nBytes=%zu", field.size());
                return refuse(kCsvTooLargeText);
            }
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

int ReadImportFile(const std::string &path, int nRecordFields, ImportRows &rows, std::string &strError,
                   CDailyLog &log, const SpreadsheetLimits &limits)
{
    if (ImportExtensionOf(path) == ".csv")
        return LoadFromCsv_Memo(path, nRecordFields, rows, log, limits, &strError);
    SpreadsheetRows sheet = ReadSpreadsheet(path, limits);
    if (!sheet.Ok()) {
        // The reader's reason is for the log; the user is told in Korean.
        strError = "파일을 스프레드시트로 읽을 수 없습니다.";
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
