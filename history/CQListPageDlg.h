// The scrolling area of a paged list: the rows of one page, one under the
// other, with a date header before the first row of each day. It is a
// virtual list: rows are drawn from the row source when they come into view,
// so drawing and scrolling cost what is on the screen, and a new page only
// measures the rows it holds.
#pragma once

#include "list_row.h"
#include "list_row_layout.h"
#include "hover_button_state.h"

#include <wx/bitmap.h>
#include <wx/vscroll.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class CQListPageDlg : public wxVScrolledWindow {
public:
    // (index in the row source, what was hit, the point on the screen).
    using RowClickFn = std::function<void(int nIndex, RowHit hit, const wxPoint &screenPt)>;
    using RowMenuFn = std::function<void(int nIndex, const wxPoint &screenPt)>;
    using CheckFn = std::function<void(int nIndex, bool bChecked)>;

    explicit CQListPageDlg(wxWindow *parent);

    // Shows rows first .. first + count - 1 of the source, which holds them
    // (borrowed; it must live while shown). The page starts at its top with
    // nothing checked.
    void SetRows(IListRowSource *source, int nFirst, int nCount);
    // The shown rows changed their texts or states (same rows, same count).
    void RefreshRows();

    int FirstIndex() const { return m_nFirst; }
    int Count() const { return static_cast<int>(m_heights.size()); }
    bool IsChecked(int nIndex) const { return m_checked.count(nIndex) != 0; }
    void SetCheck(int nIndex, bool bChecked);
    void SetCheckAll(bool bChecked);
    std::vector<int> CheckedIndices() const { return {m_checked.begin(), m_checked.end()}; }
    // The number of checked rows; *pbHasRecord true when one of them has a
    // recording (its mark is not "none").
    int GetCheckedItemCount(bool *pbHasRecord) const;
    // The row at a point of the page's client area; -1 for none.
    int RowAt(const wxPoint &pt, RowHit *pHit) const;
    // Where a shown row's own area (under its date header) lies in the
    // page's client area; empty when the row is scrolled out of view.
    wxRect RowArea(int nIndex) const;
    // The keyboard goes to the page with its first row as the current one.
    void FocusFirstRow();
    // The current row (framed); -1 for none.
    int FocusedIndex() const { return m_nFocus; }
    // The header text above a shown row; "" when it has none.
    const std::string &HeaderOf(int nIndex) const;

    void SetOnRowClick(RowClickFn fn) { m_onClick = std::move(fn); }
    void SetOnRowMenu(RowMenuFn fn) { m_onMenu = std::move(fn); }
    void SetOnCheck(CheckFn fn) { m_onCheck = std::move(fn); }

    // The face of a skin picture by resource number (the cell of a button
    // strip), loaded once; an invalid bitmap when the picture is missing.
    const wxBitmap &Picture(unsigned id, HoverCell cell);

private:
    wxCoord OnGetRowHeight(size_t row) const override;
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnRightDown(wxMouseEvent &event);
    void OnSize(wxSizeEvent &event);
    void Measure();
    void DrawRow(wxDC &dc, int nIndex, int y, int nHeight);

    IListRowSource *m_source = nullptr;
    int m_nFirst = 0;
    std::vector<int> m_heights;          // per shown row, header and gap included
    std::vector<std::string> m_headers;  // per shown row
    std::set<int> m_checked;             // source indices
    int m_nFocus = -1;                   // source index
    // The row and the part a press went to: the click acts when the button
    // comes up there again.
    int m_nPressed = -1;
    RowHit m_pressedHit = RowHit::None;
    RowClickFn m_onClick;
    RowMenuFn m_onMenu;
    CheckFn m_onCheck;
    std::map<unsigned, wxBitmap> m_pictures;
};
