// Writing a table of texts as a spreadsheet the user opens elsewhere: an
// ".xlsx" workbook with one sheet (over libxlsxwriter) or a CP949 CSV file.
// Texts come in as UTF-8. Both write to a temporary file next to the target
// and rename it into place, so a failed export never leaves half a file under
// the user's chosen name.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using SheetRow = std::vector<std::string>;

struct SheetTable {
    std::string strSheetName;           // e.g. "CallLog Sheet"
    SheetRow headers;                   // the first row; may be empty
    std::vector<SheetRow> rows;         // each row as many cells as it has
    std::vector<double> columnWidths;   // optional, in characters; 0 keeps the default
};

// Why a writer failed. Its reason is the text the user's box shows
// (SheetWriteFailureText): Korean, naming the file, with nothing of the
// library's or the system's own words.
enum class SheetWriteFailure {
    CannotMakeFile,   // no new file in the target's folder
    CannotWrite,      // the file was made but not written whole
    DiskFull,         // the same, for want of room
    CannotRename,     // the finished file could not take the target's name
    NoWorkbookModule, // the workbook module is not installed
    TooManyRows,      // more rows than a sheet holds
    CellTooLong,      // a text longer than a cell holds
    WorkbookRefused,  // the workbook library refused the sheet
};
std::string SheetWriteFailureText(SheetWriteFailure failure, const std::filesystem::path &target);

// False, with a reason in *pstrError, when the file could not be written.
bool WriteXlsx(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError);

// Takes one row into the workbook; false when it could not (stop then).
using SheetRowSink = std::function<bool(const SheetRow &row)>;
// Hands the table's rows, in order, one at a time to the sink; false when
// the rows could not all be produced (the file is then not written).
using SheetRowProducer = std::function<bool(const SheetRowSink &sink)>;
// The same workbook, each row written out as it comes (the writer's
// constant-memory mode), so a table of any length holds one row in memory.
// head gives the sheet name, the headers and the widths; its rows are not
// read. A producer that fails leaves *pstrError empty.
// runClose runs the closing of the workbook, which compresses its parts into
// the file (seconds for a large sheet) and touches nothing of the caller's:
// a window's caller runs it aside while its windows keep painting. Unset, it
// runs on the calling thread.
using SheetCloseRunner = std::function<void(const std::function<void()> &close)>;
bool WriteXlsxRows(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                   std::string *pstrError, const SheetCloseRunner &runClose = {});

// How a field holding a line break (CR or LF) but neither a comma nor a
// quote is written. Quoted suits every reader. Bare writes it as it is, the
// form of files whose reader keeps a line break inside a record until the
// record has all its fields (the memo backups every client of an account
// reads); a record's last field is quoted all the same, since a line break
// there would end the record.
enum class CsvLineBreaks { Quoted, Bare };

// Header (when not empty) then rows, fields separated by commas, every record
// ended by CR LF, texts converted to CP949. A field holding a comma or a
// quote is quoted with its quotes doubled; one holding CR or LF as
// lineBreaks says.
bool WriteCsvCp949(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError,
                   CsvLineBreaks lineBreaks = CsvLineBreaks::Quoted);

// The same file, each record converted and written out as the producer hands
// it over, so a table of any length holds one row in memory. A producer that
// fails leaves *pstrError empty (the file is then not written).
bool WriteCsvCp949Rows(const std::filesystem::path &file, const SheetRow &headers, const SheetRowProducer &produce,
                       std::string *pstrError, CsvLineBreaks lineBreaks = CsvLineBreaks::Quoted);

// One record of such a CSV (UTF-8 in, UTF-8 out, without the line end): for
// writers that stream their records themselves.
std::string CsvRecord(const SheetRow &fields, CsvLineBreaks lineBreaks = CsvLineBreaks::Quoted);
