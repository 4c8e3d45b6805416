#include "memo_backup_files.h"

#include "CQDBManager.h"
#include "SpreadsheetWriter.h"
#include "cp949.h"
#include "daily_log.h"
#include "CsvFileRecords.h"
#include "memo_export_rows.h"
#include "text_util.h"

#include <algorithm>
#include <cctype>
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
    // The encoding is decided once for the whole file (a field on its own
    // may read as either); the records then come a block at a time, each
    // refused where it passes a limit.
    CsvFileRecords file(limits);
    switch (file.Open(path)) {
    case CsvFileRecords::Opened::CannotRead:
        log.WriteF("LoadFromCsv() File not found. strCsvFilePath=%s", path.c_str());
        return -1;
    case CsvFileRecords::Opened::NotText:
        log.WriteF("LoadFromCsv() ERROR. CP949도 UTF-8도 아닌 파일. strCsvFilePath=%s", path.c_str());
        return refuse(kCsvEncodingUnreadableText);
    case CsvFileRecords::Opened::Ok:
        break;
    }
    log.WriteF("LoadFromCsv() 인코딩=%s", file.Encoding() == CsvTextEncoding::Cp949  ? "CP949"
                                           : file.Encoding() == CsvTextEncoding::Utf8 ? "UTF-8"
                                                                                      : "ASCII");
    const auto overBounds = [&](CsvRecordRead result, size_t nRow) {
        log.WriteF("LoadFromCsv() ERROR. %s 제한 초과. nRow=%zu",
                   result == CsvRecordRead::FieldTooLong ? "셀 길이" : "열", nRow);
        return refuse(kCsvTooLargeText);
    };
    ImportRows read;
    std::vector<std::string> record;
    // The names line ends at its first line break. A fixed width alone
    // would fit only files of that width and join the rows of a narrower
    // one.
    int nNames = 0;
    if (!file.AtEnd()) {
        const CsvRecordRead result = file.Next(1, record);
        if (result == CsvRecordRead::FieldTooLong || result == CsvRecordRead::TooManyFields)
            return overBounds(result, 0);
        nNames = static_cast<int>(record.size());
    }
    const int nMinFields = std::min(nNames, nRecordFields);
    // The rows are kept until the end: their cells and texts count against
    // the limits as they come, as a sheet's do.
    size_t nCells = 0, nTextBytes = 0;
    while (nMinFields > 0 && !file.AtEnd()) {
        const CsvRecordRead result = file.Next(nMinFields, record);
        if (result == CsvRecordRead::NoRecord)
            break;
        if (result != CsvRecordRead::Record)
            return overBounds(result, read.size() + 1);
        nCells += record.size();
        for (const std::string &field : record)
            nTextBytes += field.size();
        if (read.size() >= limits.nMaxRows || nCells > limits.nMaxCells || nTextBytes > limits.nMaxTextBytes) {
            log.WriteF("LoadFromCsv() ERROR. 행/셀/글자 제한 초과. nRows=%zu, nCells=%zu, nTextBytes=%zu",
                       read.size(), nCells, nTextBytes);
            return refuse(kCsvTooLargeText);
        }
        // The record grew a field at a time; the row keeps only what it holds.
        record.shrink_to_fit();
        read.push_back(std::move(record));
    }
    if (file.ReadFailed()) {
        log.WriteF("LoadFromCsv() ERROR. 파일 읽기 실패. strCsvFilePath=%s", path.c_str());
        return -1;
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
