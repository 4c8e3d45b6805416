// Writing a table of texts as a spreadsheet the user opens elsewhere: an
// ".xlsx" workbook with one sheet (over libxlsxwriter) or a CP949 CSV file.
// Texts come in as UTF-8. Both write to a temporary file next to the target
// and rename it into place, so a failed export never leaves half a file under
// the user's chosen name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

using SheetRow = std::vector<std::string>;

struct SheetTable {
    std::string strSheetName;           // e.g. "CallLog Sheet"
    SheetRow headers;                   // the first row; may be empty
    std::vector<SheetRow> rows;         // each row as many cells as it has
    std::vector<double> columnWidths;   // optional, in characters; 0 keeps the default
};

// False, with a reason in *pstrError, when the file could not be written.
bool WriteXlsx(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError);

// Header (when not empty) then rows, fields separated by commas, every record
// ended by CR LF, texts converted to CP949. A field holding a comma, a quote,
// CR or LF is quoted with its quotes doubled.
bool WriteCsvCp949(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError);

// One record of such a CSV (UTF-8 in, UTF-8 out, without the line end): for
// writers that stream their records themselves.
std::string CsvRecord(const SheetRow &fields);
