// A report list whose rows carry check boxes, under a flat header. A click
// anywhere on a row checks or unchecks it, Shift checks a range from the
// row clicked before, Ctrl+A checks every row, and checked rows show a
// coloured background. The import window shows the rows read from a file in
// it and names, per column, the field the column goes to.
#pragma once

#include "CFlatHeaderCtrl.h"

#include <wx/listctrl.h>
#include <wx/panel.h>

#include <string>

class CDataListCtrl : public wxPanel {
public:
    CDataListCtrl(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size);

    // Appends or inserts a column (the first one is the narrow check-box
    // column).
    int InsertColumn(int column, const std::string &title, int width);
    // With column 0 inserts a row at `row` whose first cell is `text`;
    // otherwise sets that cell of an existing row. image -1: text only.
    void SetCellText(long row, int column, const std::string &text, int image = -1);
    int GetColumnCount() const;
    std::string GetColumnText(int column) const;
    // "" for a negative row.
    std::string GetCellText(long row, int column) const;
    // Gives `title` to `column` and retitles any other column that bore it
    // "선택 안 함".
    void SetColumnTitle(int column, const std::string &title);

    long GetItemCount() const { return m_list->GetItemCount(); }
    bool IsRowChecked(long row) const { return m_list->IsItemChecked(row); }
    void SetRowChecked(long row, bool checked);
    // The row of the last click, -1 for none.
    long GetRememberedRow() const { return m_remembered; }

    wxListCtrl *GetList() const { return m_list; }
    CFlatHeaderCtrl *GetHeader() const { return m_header; }
    // The window of the list that takes the pointer and the keys.
    wxWindow *GetRowsWindow() const { return m_rows; }

private:
    void ApplyClick(long row, int column, int x, bool shift, bool checkedBefore);
    int ColumnAt(int logicalX) const;
    void PaintRow(long row);
    void FollowHorizontalScroll();
    void LayoutChildren();

    void OnRowsLeftDown(wxMouseEvent &event);
    void OnRowsKeyDown(wxKeyEvent &event);
    void OnChecked(wxListEvent &event);
    void OnHeaderResized(CFlatHeaderEvent &event);

    CFlatHeaderCtrl *m_header = nullptr;
    wxListCtrl *m_list = nullptr;
    wxWindow *m_rows = nullptr;
    long m_remembered = -1;
    int m_headerOffset = 0;
};
