// Reading the first sheet of a spreadsheet the user picked: ".xls" over
// freexl, ".xlsx" over minizip and pugixml, ".csv" (CP949) through
// ReadCsvRecord. Every cell comes back as UTF-8 text: numbers in their plain
// form ("1012345678", "3.5"), dates as the sheet shows them where the format
// says so, empty cells as "". A file that breaks a limit is refused before
// its contents are parsed, with a reason, and no rows come back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SpreadsheetLimits {
    std::uintmax_t nMaxFileBytes = 64u << 20;         // the file on disk
    std::uintmax_t nMaxUncompressedBytes = 256u << 20; // all xlsx members read, summed
    std::size_t nMaxZipEntries = 10000;
    std::size_t nMaxRows = 100000;
    std::size_t nMaxColumns = 256;
    std::size_t nMaxCellBytes = 32767;
};

enum class SpreadsheetKind { Unknown, Csv, Xls, Xlsx };

// By the file name's extension, case-insensitively.
SpreadsheetKind SpreadsheetKindOf(const std::filesystem::path &file);

struct SpreadsheetRows {
    std::vector<std::vector<std::string>> rows; // in sheet order, every row padded to the widest
    std::string strError;                       // empty on success
    bool Ok() const { return strError.empty(); }
};

SpreadsheetRows ReadSpreadsheet(const std::filesystem::path &file, const SpreadsheetLimits &limits = {});
