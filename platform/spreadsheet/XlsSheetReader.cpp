#include "PlainNumber.h"
#include "SheetGrid.h"
#include "SheetReaders.h"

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

} // namespace

SpreadsheetRows ReadXlsSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    SheetGrid grid(limits);
    const void *raw = nullptr;
    const int opened = freexl_open(file.c_str(), &raw);
    XlsHandle handle(raw);
    if (opened != FREEXL_OK || !handle) {
        grid.Fail("not a readable .xls workbook (freexl error " + std::to_string(opened) + ")");
        return grid.Take();
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle.get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.get(), &rows, &cols) != FREEXL_OK) {
        grid.Fail("the workbook has no readable first sheet");
        return grid.Take();
    }
    if (rows > limits.nMaxRows || cols > limits.nMaxColumns) {
        grid.Fail("sheet of " + std::to_string(rows) + " rows and " + std::to_string(cols) +
                  " columns is over the limits");
        return grid.Take();
    }
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short col = 0; col < cols; ++col) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle.get(), row, col, &cell) != FREEXL_OK) {
                grid.Fail("cannot read a cell");
                return grid.Take();
            }
            if (!grid.Put(row, col, CellText(cell)))
                return grid.Take();
        }
    }
    return grid.Take();
}
