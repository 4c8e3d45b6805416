#include "SheetOutputFile.h"
#include "SpreadsheetWriter.h"

#include <xlsxwriter.h>

#include <memory>

namespace {

// Closing the workbook is what writes the file, so the handle's owner closes
// it exactly once, on success and on every early way out alike.
struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

std::string Reason(const char *what, lxw_error error)
{
    return std::string(what) + ": " + lxw_strerror(error);
}

// Every cell goes in as a string: phone numbers with a leading 0 and codes
// made of digits must come back exactly as they were exported.
lxw_error WriteRow(lxw_worksheet *sheet, lxw_row_t row, const SheetRow &cells)
{
    for (size_t col = 0; col < cells.size(); ++col) {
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
                   bool constantMemory, std::string *pstrError);

} // namespace

bool WriteXlsx(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError)
{
    return WriteWorkbook(
        file, table,
        [&table](const SheetRowSink &sink) {
            for (const SheetRow &row : table.rows) {
                if (!sink(row))
                    return true;
            }
            return true;
        },
        false, pstrError);
}

bool WriteXlsxRows(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                   std::string *pstrError)
{
    return WriteWorkbook(file, head, produce, true, pstrError);
}

namespace {

bool WriteWorkbook(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                   bool constantMemory, std::string *pstrError)
{
    fileutil::PrivateTempFile temp(file.string(), "");
    if (!temp.Written()) {
        SetSheetError(pstrError, "cannot make a temporary file beside " + file.filename().string());
        return false;
    }

    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    WorkbookPtr workbook(workbook_new_opt(temp.Path().c_str(), &options));
    if (!workbook) {
        SetSheetError(pstrError, "cannot start the workbook");
        return false;
    }
    lxw_error error = workbook_validate_sheet_name(workbook.get(), head.strSheetName.c_str());
    if (error != LXW_NO_ERROR) {
        SetSheetError(pstrError, Reason("sheet name refused", error));
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), head.strSheetName.c_str());
    if (sheet == nullptr) {
        SetSheetError(pstrError, "cannot add the sheet");
        return false;
    }
    for (size_t col = 0; col < head.columnWidths.size(); ++col) {
        if (head.columnWidths[col] <= 0)
            continue;
        const auto c = static_cast<lxw_col_t>(col);
        error = worksheet_set_column(sheet, c, c, head.columnWidths[col], nullptr);
        if (error != LXW_NO_ERROR) {
            SetSheetError(pstrError, Reason("column width refused", error));
            return false;
        }
    }

    lxw_row_t rowNo = 0;
    if (!head.headers.empty())
        error = WriteRow(sheet, rowNo++, head.headers);
    bool tooMany = false;
    const bool produced = error == LXW_NO_ERROR && produce([&](const SheetRow &row) {
        if (rowNo >= LXW_ROW_MAX)
            tooMany = true;
        else
            error = WriteRow(sheet, rowNo++, row);
        return !tooMany && error == LXW_NO_ERROR;
    });
    if (tooMany) {
        SetSheetError(pstrError, "more rows than a sheet holds (" + std::to_string(LXW_ROW_MAX) + ")");
        return false;
    }
    if (error != LXW_NO_ERROR) {
        SetSheetError(pstrError, Reason("cannot write a cell", error));
        return false;
    }
    if (!produced)
        return false;

    error = workbook_close(workbook.release());
    if (error != LXW_NO_ERROR) {
        SetSheetError(pstrError, Reason("cannot write the workbook", error));
        return false;
    }
    return MoveSheetIntoPlace(temp, file, pstrError);
}

} // namespace
