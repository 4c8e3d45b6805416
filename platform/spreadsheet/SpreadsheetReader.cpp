/*
 * Chooses a reader by the file's extension once the path has proved to be a regular file within
 * the size limit. ReadImportSheet builds on ReadSpreadsheet and then drops a sheet that holds a
 * single value. Failures found here come back as strError without rows, so callers test Ok()
 * first.
 */
#include "SpreadsheetReader.h"
#include "SheetReaders.h"

#include <algorithm>
#include <cctype>
#include <system_error>

SpreadsheetKind SpreadsheetKindOf(const std::filesystem::path &file)
{
    std::string ext = file.extension().string();
    // Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative numbers, which
    // would be undefined behaviour.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".csv")
        return SpreadsheetKind::Csv;
    if (ext == ".xls")
        return SpreadsheetKind::Xls;
    if (ext == ".xlsx")
        return SpreadsheetKind::Xlsx;
    return SpreadsheetKind::Unknown;
}

SpreadsheetRows ReadSpreadsheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    SpreadsheetRows result;
    const SpreadsheetKind kind = SpreadsheetKindOf(file);
    if (kind == SpreadsheetKind::Unknown) {
        result.strError = "not a .csv, .xls or .xlsx file";
        return result;
    }
    std::error_code ec;
    // With ec a missing or inaccessible path gives false instead of an exception.
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.strError = "not a readable file";
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.strError = "cannot read the file's size: " + ec.message();
        return result;
    }
    if (size > limits.nMaxFileBytes) {
        result.strError = "file larger than " + std::to_string(limits.nMaxFileBytes) + " bytes";
        return result;
    }
    switch (kind) {
    case SpreadsheetKind::Csv:
        return ReadCsvSheet(file, limits);
    case SpreadsheetKind::Xls:
        return ReadXlsSheet(file, limits);
    // Unknown has returned above, so only Xlsx arrives here.
    default:
        return ReadXlsxSheet(file, limits);
    }
}

SpreadsheetRows ReadImportSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    SpreadsheetRows sheet = ReadSpreadsheet(file, limits);
    // The readers place only cells that hold a text, so the values counted
    // here are the cells of the used range.
    std::size_t nValues = 0;
    for (const auto &row : sheet.rows) {
        for (const std::string &cell : row) {
            // Stops at the second value, so a large table is seldom scanned far.
            if (!cell.empty() && ++nValues > 1)
                return sheet;
        }
    }
    // strError stays empty, so Ok() is true although no rows are left.
    if (nValues == 1)
        sheet.rows.clear();
    return sheet;
}
