#include "SheetCellText.h"
#include "SheetGrid.h"
#include "SheetReaders.h"
#include "XlsCellRecordCheck.h"
#include "XlsCompoundFile.h"
#include "XlsRecordCells.h"

#include <freexl.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace {

struct XlsCloser {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

bool IsDate(const FreeXL_CellValue &cell)
{
    return cell.type == FREEXL_CELL_DATE || cell.type == FREEXL_CELL_DATETIME || cell.type == FREEXL_CELL_TIME;
}

// The number the sheet stores for a cell, from its records; the last record
// of a cell given twice.
std::optional<double> StoredNumber(const XlsRecordCells &records, std::uint64_t key)
{
    const auto after = std::upper_bound(records.numbers.begin(), records.numbers.end(), key,
                                        [](std::uint64_t k, const auto &entry) { return k < entry.first; });
    if (after == records.numbers.begin() || std::prev(after)->first != key)
        return std::nullopt;
    return std::prev(after)->second;
}

std::string CellText(const FreeXL_CellValue &cell, const XlsRecordCells &records, std::uint64_t key, bool b1904)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        if (std::binary_search(records.boolErr.begin(), records.boolErr.end(), key))
            return {};
        return SheetNumberText(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return SheetNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return SheetTextCell(cell.value.text_value != nullptr ? cell.value.text_value : "");
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        // freexl gives the date's text; the sheet's value is the number
        // behind it (from the cell's record, else from the text).
        std::optional<double> serial = StoredNumber(records, key);
        if (!serial && cell.value.text_value != nullptr)
            serial = SerialOfDateText(cell.value.text_value, b1904);
        return serial ? SheetNumberText(*serial) : std::string();
    }
    default:
        return {};
    }
}

// freexl lays out a cell for every place the sheet's declared dimensions
// cover as soon as it opens the file, so a few bytes declaring 65536 x 256
// would cost hundreds of megabytes. The declared size is read first, without
// the cells, and checked against the limits.
bool CheckDimensions(const std::filesystem::path &file, const SpreadsheetLimits &limits, std::string &reason)
{
    const void *raw = nullptr;
    const int opened = freexl_open_info(file.c_str(), &raw);
    XlsHandle handle(raw);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (opened != FREEXL_OK || !handle || freexl_select_active_worksheet(handle.get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.get(), &rows, &cols) != FREEXL_OK) {
        reason = "not a readable .xls workbook (freexl error " + std::to_string(opened) + ")";
        return false;
    }
    if (rows > limits.nMaxRows || cols > limits.nMaxColumns || std::uintmax_t{rows} * cols > limits.nMaxCells) {
        reason =
            "sheet of " + std::to_string(rows) + " rows and " + std::to_string(cols) + " columns is over the limits";
        return false;
    }
    return true;
}

} // namespace

SpreadsheetRows ReadXlsSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    SheetGrid grid(limits);
    // freexl itself must never see a directory it would read past, nor
    // records it would read past, lose memory over or lay out beyond the
    // limits.
    std::string reason = CheckXlsCompoundFile(file);
    if (reason.empty())
        reason = CheckXlsCellRecords(file, limits);
    if (!reason.empty() || !CheckDimensions(file, limits, reason)) {
        grid.Fail(reason);
        return grid.Take();
    }
    const void *raw = nullptr;
    const int opened = freexl_open(file.c_str(), &raw);
    XlsHandle handle(raw);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (opened != FREEXL_OK || !handle || freexl_select_active_worksheet(handle.get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.get(), &rows, &cols) != FREEXL_OK) {
        grid.Fail("not a readable .xls workbook (freexl error " + std::to_string(opened) + ")");
        return grid.Take();
    }
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(handle.get(), FREEXL_BIFF_DATEMODE, &dateMode);
    const bool b1904 = dateMode == FREEXL_BIFF_DATEMODE_1904;
    const auto cellAt = [&handle](unsigned int row, unsigned short col, FreeXL_CellValue &cell) {
        return freexl_get_cell_value(handle.get(), row, col, &cell) == FREEXL_OK;
    };

    // What freexl cannot tell comes from the sheet's records: which of its
    // numbers are booleans or errors, and the numbers behind its dates. A
    // workbook outside a compound file (BIFF2 to BIFF4) has no records this
    // reader knows; its dates come from their texts.
    std::vector<std::uint64_t> dates;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short col = 0; col < cols; ++col) {
            FreeXL_CellValue cell;
            if (cellAt(row, col, cell) && IsDate(cell))
                dates.push_back(XlsCellKey(row, col));
        }
    }
    XlsRecordCells records;
    if (ReadXlsRecordCells(file, limits.nMaxCells, dates, records, reason) == XlsScan::Failed) {
        grid.Fail("not a readable .xls workbook: " + reason);
        return grid.Take();
    }

    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short col = 0; col < cols; ++col) {
            FreeXL_CellValue cell;
            if (!cellAt(row, col, cell)) {
                grid.Fail("cannot read a cell");
                return grid.Take();
            }
            // Only cells with text widen the sheet, so a sheet that declares
            // far more than it holds costs no more than what it holds.
            std::string text = CellText(cell, records, XlsCellKey(row, col), b1904);
            if (!text.empty() && !grid.Put(row, col, std::move(text)))
                return grid.Take();
        }
    }
    return grid.Take();
}
