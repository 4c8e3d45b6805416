// The cells of one sheet as they are read, placed by row and column, with the
// size limits checked on every cell so that a hostile file stops the reading
// at the first breach instead of after it has filled memory.
#pragma once

#include "SpreadsheetReader.h"

#include <string>

class SheetGrid {
public:
    explicit SheetGrid(const SpreadsheetLimits &limits) : m_limits(limits) {}

    // Places text at (row, col), counted from 0; rows and cells skipped on
    // the way stay "". False when a limit is broken (the reason is kept):
    // rows, columns, the cells the padded grid would hold, a cell's length or
    // the texts' total.
    bool Put(std::size_t row, std::size_t col, std::string text);

    bool Fail(const std::string &reason);
    // The failures of Put for a cell or a row a reader refused before it
    // was whole.
    bool FailCellTooLong();
    bool FailTooManyColumns();

    // Every row padded to the widest, or no rows and the reason of a failure.
    SpreadsheetRows Take();

private:
    const SpreadsheetLimits &m_limits;
    SpreadsheetRows m_result;
    std::size_t m_nWidest = 0;
    std::size_t m_nTextBytes = 0;
};
