/*
 * Builds a sheet cell by cell in m_result and gives up at the first broken limit. Put checks the
 * limits before it grows the rows; a failure empties them and sets strError, after which Put
 * refuses further cells. Take comes last, since it pads the rows and moves the result out.
 */
#include "SheetGrid.h"

#include <algorithm>

bool SheetGrid::Put(std::size_t row, std::size_t col, std::string text)
{
    if (!m_result.Ok())
        return false;
    if (row >= m_limits.nMaxRows)
        return Fail("more rows than " + std::to_string(m_limits.nMaxRows));
    if (col >= m_limits.nMaxColumns)
        return FailTooManyColumns();
    if (text.size() > m_limits.nMaxCellBytes)
        return FailCellTooLong();
    // Measures the padded grid that Take makes, not the cells placed: a lone cell at row 999,
    // column 9 already counts 1000 x 10 = 10000.
    const std::size_t rowsAfter = std::max(m_result.rows.size(), row + 1);
    const std::size_t widthAfter = std::max(m_nWidest, col + 1);
    if (rowsAfter * widthAfter > m_limits.nMaxCells)
        return Fail("more cells than " + std::to_string(m_limits.nMaxCells));
    // A cell placed twice counts both of its texts.
    m_nTextBytes += text.size();
    if (m_nTextBytes > m_limits.nMaxTextBytes)
        return Fail("cell texts larger than " + std::to_string(m_limits.nMaxTextBytes) + " bytes");
    auto &rows = m_result.rows;
    if (rows.size() <= row)
        rows.resize(row + 1);
    auto &cells = rows[row];
    // A row holds what the rows before it held: room for that at once, not
    // the doubled room of growing a cell at a time (a third more memory
    // for a sheet of ten columns).
    if (cells.empty())
        cells.reserve(std::max(m_nWidest, col + 1));
    if (cells.size() <= col)
        cells.resize(col + 1);
    cells[col] = std::move(text);
    if (cells.size() > m_nWidest)
        m_nWidest = cells.size();
    return true;
}

bool SheetGrid::Fail(const std::string &reason)
{
    // The first reason stays; a later failure does not replace it.
    if (m_result.Ok())
        m_result.strError = reason;
    m_result.rows.clear();
    return false;
}

bool SheetGrid::FailCellTooLong()
{
    return Fail("a cell longer than " + std::to_string(m_limits.nMaxCellBytes) + " bytes");
}

bool SheetGrid::FailTooManyColumns()
{
    return Fail("more columns than " + std::to_string(m_limits.nMaxColumns));
}

SpreadsheetRows SheetGrid::Take()
{
    if (m_result.Ok()) {
        for (auto &cells : m_result.rows)
            cells.resize(m_nWidest);
    }
    return std::move(m_result);
}
