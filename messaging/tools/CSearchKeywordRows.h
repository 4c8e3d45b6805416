// The rows of the recent-search drop-down, drawn at their fixed height and
// column widths: the drop-down is sized to hold them all, so the list never
// scrolls, and a toolkit list (whose rows follow the font and whose bars
// then cover the last row) is no use here. It never takes the focus: the
// search box keeps it while the user clicks a row.
#pragma once

#include <wx/window.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CSearchKeywordRows : public wxWindow {
public:
    // Told the cell of each left click: row -1 below the rows, column -1
    // right of the columns.
    using ClickHandler = std::function<void(int nRow, int nColumn)>;

    CSearchKeywordRows(wxWindow *parent, ClickHandler onClick);

    // (text, mark) per row, the switch row first.
    void SetRows(std::vector<std::pair<std::string, std::string>> rows);
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::pair<std::string, std::string> &Row(int nRow) const { return m_rows.at(static_cast<size_t>(nRow)); }
    // A cell's place in the window.
    static wxRect CellRect(int nRow, int nColumn);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);

    ClickHandler m_onClick;
    std::vector<std::pair<std::string, std::string>> m_rows;
};
