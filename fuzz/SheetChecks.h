// What every spreadsheet read promises, checked on its result.
#pragma once

#include "FuzzInput.h"
#include "SpreadsheetReader.h"

namespace fuzz {

// Checks a read against the limits it was given and aborts the run on the first breach.
inline void CheckSheet(const SpreadsheetRows &sheet, const SpreadsheetLimits &limits)
{
    if (!sheet.Ok()) {
        Require(sheet.rows.empty(), "a refused sheet gave rows");
        return;
    }
    Require(sheet.rows.size() <= limits.nMaxRows, "more rows than the limit");
    // The first row sets the width, 0 for a sheet without rows. As each row must match it,
    // checking this one width covers them all: widths 3, 3, 2 fail at the third row.
    const size_t width = sheet.rows.empty() ? 0 : sheet.rows.front().size();
    Require(width <= limits.nMaxColumns, "more columns than the limit");
    for (const auto &row : sheet.rows) {
        Require(row.size() == width, "a row not padded to the widest");
        for (const std::string &cell : row)
            Require(cell.size() <= limits.nMaxCellBytes, "a cell over the limit");
    }
}

} // namespace fuzz
