// A report list whose rows carry check boxes, under a flat header. A click
// anywhere on a row checks or unchecks it, Shift checks a range from the
// row clicked before, Ctrl+A checks every row, and checked rows show a
// coloured background. The import window shows the rows read from a file in
// it and names, per column, the field the column goes to.
//
// The list keeps no text of its own for the rows it shows: it asks its
// source for the cells of the rows in sight as it draws them, so that a
// file of 100,000 rows costs it the checks alone, and showing them costs
// nothing until they are drawn.
#pragma once

#include "CFlatHeaderCtrl.h"

#include <wx/listctrl.h>
#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

class CDataListCtrl : public wxPanel {
public:
    // The text of a cell of the rows shown. It is asked while the list
    // draws, so what it reads must stay as the rows were shown until the
    // list shows other rows.
    using CellSource = std::function<std::string(size_t row, int column)>;

    CDataListCtrl(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size);

    // Appends or inserts a column (the first one is the narrow check-box
    // column).
    int InsertColumn(int column, const std::string &title, int width);
    // Shows `count` rows whose cells come from `cells`, none checked; the
    // rows shown before go.
    void ShowRows(size_t count, CellSource cells);
    // For a short list filled a cell at a time: with column 0 inserts a row
    // at `row` whose first cell is `text`; otherwise sets that cell of an
    // existing row.
    void SetCellText(long row, int column, const std::string &text);
    void DeleteAllRows();
    int GetColumnCount() const;
    std::string GetColumnText(int column) const;
    // "" for a row that is not shown.
    std::string GetCellText(long row, int column) const;
    // Gives `title` to `column` and retitles any other column that bore it
    // "선택 안 함".
    void SetColumnTitle(int column, const std::string &title);

    long GetItemCount() const { return static_cast<long>(m_checks.size()); }
    bool IsRowChecked(long row) const;
    void SetRowChecked(long row, bool checked);
    // The check of every row, in row order, and back (rows beyond `checks`
    // keep theirs).
    const std::vector<bool> &Checks() const { return m_checks; }
    void SetChecks(const std::vector<bool> &checks);
    void SetAllChecked(bool checked);
    // The row of the last click, -1 for none.
    long GetRememberedRow() const { return m_remembered; }

    wxListCtrl *GetList() const { return m_list; }
    CFlatHeaderCtrl *GetHeader() const { return m_header; }
    // The window of the list that takes the pointer and the keys.
    wxWindow *GetRowsWindow() const { return m_rows; }

private:
    class Rows;
    friend class Rows;

    void ApplyClick(long row, int column, int x, bool shift, bool checkedBefore);
    int ColumnAt(int logicalX) const;
    void FollowHorizontalScroll();
    void LayoutChildren();
    void Resize(size_t count);

    void OnRowsLeftDown(wxMouseEvent &event);
    void OnRowsKeyDown(wxKeyEvent &event);
    void OnChecked(wxListEvent &event);
    void OnHeaderResized(CFlatHeaderEvent &event);

    CFlatHeaderCtrl *m_header = nullptr;
    wxListCtrl *m_list = nullptr;
    wxWindow *m_rows = nullptr;
    long m_remembered = -1;
    int m_headerOffset = 0;
    CellSource m_source;
    // The cells of a list filled by SetCellText.
    std::vector<std::vector<std::string>> m_ownCells;
    bool m_bOwnCells = false;
    std::vector<bool> m_checks;
};
