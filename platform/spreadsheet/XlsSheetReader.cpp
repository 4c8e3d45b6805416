#include "PlainNumber.h"
#include "SheetGrid.h"
#include "SheetReaders.h"
#include "XlsCompoundFile.h"

#include <freexl.h>

#include <memory>

namespace {

struct XlsCloser {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

std::string CellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return PlainNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value != nullptr ? cell.value.text_value : "";
    default:
        return {};
    }
}

// freexl lays out a cell for every place the sheet's declared dimensions
// cover as soon as it opens the file, so a few bytes declaring 65536 x 256
// would cost hundreds of megabytes. The declared size is read first, without
// the cells, and checked against the limits; the cells count against the
// same budget as an .xlsx's unpacked contents.
bool CheckDimensions(const std::filesystem::path &file, const SpreadsheetLimits &limits, std::string &reason)
{
    constexpr std::uintmax_t kBytesPerCell = 16;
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
    if (rows > limits.nMaxRows || cols > limits.nMaxColumns ||
        std::uintmax_t{rows} * cols * kBytesPerCell > limits.nMaxUncompressedBytes) {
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
    // freexl itself must never see a directory it would read past.
    std::string reason = CheckXlsCompoundFile(file);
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
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short col = 0; col < cols; ++col) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle.get(), row, col, &cell) != FREEXL_OK) {
                grid.Fail("cannot read a cell");
                return grid.Take();
            }
            // Only cells with text widen the sheet, so a sheet that declares
            // far more than it holds costs no more than what it holds.
            std::string text = CellText(cell);
            if (!text.empty() && !grid.Put(row, col, std::move(text)))
                return grid.Take();
        }
    }
    return grid.Take();
}
