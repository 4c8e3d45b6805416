/*
 * Writes a table or a stream of rows as a workbook. Both public functions end in WriteWorkbook,
 * which differs for them in memory mode, in the source of the rows and in who runs the close. The
 * library works on a temporary file, and the target is replaced in the last step, after the
 * workbook has closed without an error. Rows are pushed: the producer calls a sink for each one,
 * and the sink's false tells it to stop.
 */
#include "SheetOutputFile.h"
#include "SpreadsheetWriter.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <memory>

namespace {

// Closing the workbook is what writes the file, so the handle's owner closes
// it exactly once, on success and on every early way out alike.
struct WorkbookCloser {
    // The result is dropped here, as this runs only on the early ways out, where the failure is
    // already set. On success WriteWorkbook releases the handle and closes it itself.
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

static_assert(LXW_ROW_MAX == 1048576, "the failure text names this limit");

// What a refusal of the library means for the user.
SheetWriteFailure FailureOf(lxw_error error, const std::filesystem::path &file)
{
    switch (error) {
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return SheetWriteFailure::CellTooLong;
    case LXW_ERROR_CREATING_XLSX_FILE:
        return WriteFailureOf(errno, file, SheetWriteFailure::CannotMakeFile);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return WriteFailureOf(errno, file, SheetWriteFailure::CannotWrite);
    default:
        return SheetWriteFailure::WorkbookRefused;
    }
}

// Every cell goes in as a string: phone numbers with a leading 0 and codes
// made of digits must come back exactly as they were exported.
lxw_error WriteRow(lxw_worksheet *sheet, lxw_row_t row, const SheetRow &cells)
{
    for (size_t col = 0; col < cells.size(); ++col) {
        // The column still counts on, so later cells keep their place: {"A", "", "010"} fills
        // columns 0 and 2.
        if (cells[col].empty())
            continue;
        const lxw_error error =
            worksheet_write_string(sheet, row, static_cast<lxw_col_t>(col), cells[col].c_str(), nullptr);
        if (error != LXW_NO_ERROR)
            return error;
    }
    return LXW_NO_ERROR;
}

// constantMemory writes each row to the file as it comes, with its texts in
// the row; without it the workbook keeps the rows and writes the texts once
// each, in the shared-strings part.
bool WriteWorkbook(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                   bool constantMemory, std::string *pstrError, const SheetCloseRunner &runClose);

} // namespace

bool WriteXlsx(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError)
{
    // The table serves as head and as source of the rows. The empty runner at the end makes the
    // workbook close directly on this thread.
    return WriteWorkbook(
        file, table,
        [&table](const SheetRowSink &sink) {
            for (const SheetRow &row : table.rows) {
                // Stopping still returns true, because the producer itself did not fail: the sink
                // has noted the cause in tooMany or error, and WriteWorkbook looks at these first.
                if (!sink(row))
                    return true;
            }
            return true;
        },
        false, pstrError, {});
}

bool WriteXlsxRows(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                   std::string *pstrError, const SheetCloseRunner &runClose)
{
    return WriteWorkbook(file, head, produce, true, pstrError, runClose);
}

namespace {

bool WriteWorkbook(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                   bool constantMemory, std::string *pstrError, const SheetCloseRunner &runClose)
{
    // Declared before the workbook, and so destroyed after it: on an early return the library
    // still closes its file while temp exists.
    fileutil::PrivateTempFile temp(file.string(), "");
    if (!temp.Written()) {
        SetSheetFailure(pstrError, WriteFailureOf(temp.Error(), file, SheetWriteFailure::CannotMakeFile), file);
        return false;
    }

    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    WorkbookPtr workbook(workbook_new_opt(temp.Path().c_str(), &options));
    if (!workbook) {
        SetSheetFailure(pstrError, WriteFailureOf(errno, file, SheetWriteFailure::WorkbookRefused), file);
        return false;
    }
    lxw_error error = workbook_validate_sheet_name(workbook.get(), head.strSheetName.c_str());
    if (error != LXW_NO_ERROR) {
        SetSheetFailure(pstrError, FailureOf(error, file), file);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), head.strSheetName.c_str());
    if (sheet == nullptr) {
        SetSheetFailure(pstrError, SheetWriteFailure::WorkbookRefused, file);
        return false;
    }
    for (size_t col = 0; col < head.columnWidths.size(); ++col) {
        // A width of zero or less leaves the column at the library's default.
        if (head.columnWidths[col] <= 0)
            continue;
        const auto c = static_cast<lxw_col_t>(col);
        error = worksheet_set_column(sheet, c, c, head.columnWidths[col], nullptr);
        if (error != LXW_NO_ERROR) {
            SetSheetFailure(pstrError, FailureOf(error, file), file);
            return false;
        }
    }

    // Counts the header too and only goes up, which the constant-memory mode needs, as it cannot
    // go back to a row already written.
    lxw_row_t rowNo = 0;
    if (!head.headers.empty())
        error = WriteRow(sheet, rowNo++, head.headers);
    bool tooMany = false;
    // When the header row failed, the producer is not called at all.
    const bool produced = error == LXW_NO_ERROR && produce([&](const SheetRow &row) {
        // Rows run from 0 to 1048575. With a header in row 0, 1048575 data rows fit, and the next
        // one finds rowNo at 1048576 and sets tooMany.
        if (rowNo >= LXW_ROW_MAX)
            tooMany = true;
        else
            error = WriteRow(sheet, rowNo++, row);
        return !tooMany && error == LXW_NO_ERROR;
    });
    if (tooMany) {
        SetSheetFailure(pstrError, SheetWriteFailure::TooManyRows, file);
        return false;
    }
    if (error != LXW_NO_ERROR) {
        SetSheetFailure(pstrError, FailureOf(error, file), file);
        return false;
    }
    // The producer gave up with no error from the library. No failure text is set here, so telling
    // the reason is up to the producer.
    if (!produced)
        return false;

    // workbook_close frees the workbook even when it reports an error, so ownership is given up
    // first; otherwise the smart pointer would close it a second time.
    lxw_workbook *closing = workbook.release();
    const auto close = [&error, closing] { error = workbook_close(closing); };
    // The runner must have finished the close by the time it returns: close refers to the local
    // error, which is read right after.
    if (runClose)
        runClose(close);
    else
        close();
    if (error != LXW_NO_ERROR) {
        SetSheetFailure(pstrError, FailureOf(error, file), file);
        return false;
    }
    return MoveSheetIntoPlace(temp, file, pstrError);
}

} // namespace
