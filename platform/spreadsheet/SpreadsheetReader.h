// Reading the first sheet of a spreadsheet the user picked: ".xls" over
// freexl, ".xlsx" over minizip and a streaming XML reader, ".csv" (CP949 or
// UTF-8, csv_text_encoding.h) a block at a time through the bounded record
// reader of CsvFileRecords.h. Every cell comes back as UTF-8 text by the rules of
// SheetCellText.h: numbers (dates too) as "%1.0f", texts without trailing
// white space, booleans, errors and empty cells as "". A CSV field comes as
// it was written, up to a NUL it may hold. A file that breaks a limit is refused as soon as the
// reading reaches the breach, with a reason, and no rows come back; memory
// stays within the limits below whatever the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SpreadsheetLimits {
    std::uintmax_t nMaxFileBytes = 64u << 20;          // the file on disk
    std::uintmax_t nMaxUncompressedBytes = 256u << 20; // all xlsx members read, summed
    std::uintmax_t nMaxXmlPartBytes = 8u << 20;        // an xlsx part read whole (workbook, relations)
    std::size_t nMaxZipEntries = 10000;
    std::size_t nMaxRows = 100000;
    std::size_t nMaxColumns = 256;
    // Rows times the widest row: every row is padded to the widest.
    std::size_t nMaxCells = 3000000;
    std::size_t nMaxCellBytes = 32767;
    // The texts kept while reading, summed: the cells' and an xlsx's shared
    // strings'.
    std::size_t nMaxTextBytes = 64u << 20;
    // A comma-separated file's record ends at a line break only once it has
    // this many fields; 1 reads it as a plain table.
    int nMinCsvFields = 1;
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

// The first sheet of a file the user picks for an import, as the program
// has always taken it from the spreadsheet program: the used range's rows,
// or none when that range is a single cell (a sheet that holds one value in
// all), which comes as a lone value and not as a table.
SpreadsheetRows ReadImportSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits = {});
