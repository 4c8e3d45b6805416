/*
 * Keeps one check for each row and a function that supplies cell text, and lets a virtual list
 * under a separate header draw from both. The size of m_checks is the row count that GetItemCount
 * reports, so code that changes the rows resizes it first and then tells the list through Resize.
 * A press goes from OnRowsLeftDown to a deferred ApplyClick, where PlanCheckClick decides what is
 * checked. Column widths pass from the header to the list, and the horizontal scroll passes from
 * the list to the header.
 */
#include "CDataListCtrl.h"

#include "check_list_rules.h"
#include "skin_names.h"

#include <algorithm>

namespace {

constexpr int kHeaderHeight = 21;
const wxColour kCheckedRow(kCheckedRowRed, kCheckedRowGreen, kCheckedRowBlue);

} // namespace

// The rows as the toolkit's list draws them: it asks for the cells, the
// checks and the colour of the rows in sight only.
class CDataListCtrl::Rows : public wxListCtrl {
public:
    Rows(CDataListCtrl &owner, const wxPoint &pos)
        : wxListCtrl(&owner, wxID_ANY, pos, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES |
                         wxBORDER_NONE),
          m_owner(owner)
    {
        m_checked.SetBackgroundColour(kCheckedRow);
    }

private:
    wxString OnGetItemText(long item, long column) const override
    {
        return wxString::FromUTF8(m_owner.GetCellText(item, static_cast<int>(column)));
    }
    bool OnGetItemIsChecked(long item) const override { return m_owner.IsRowChecked(item); }
    // The list reads the colour through the returned pointer and does not take it over, so one
    // member serves every checked row. A null result leaves the row in its usual colours.
    wxItemAttr *OnGetItemAttr(long item) const override
    {
        return m_owner.IsRowChecked(item) ? &m_checked : nullptr;
    }

    CDataListCtrl &m_owner;
    // Mutable because the const callback has to hand out a non-const pointer to it.
    mutable wxItemAttr m_checked;
};

CDataListCtrl::CDataListCtrl(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size)
    : wxPanel(parent, id, pos, size, wxBORDER_SIMPLE | wxTAB_TRAVERSAL, "CDataListCtrl")
{
    // The header and the list are children of this panel, which destroys them; the raw pointers
    // own nothing.
    m_header = new CFlatHeaderCtrl(this, wxID_ANY, wxPoint(0, 0), wxSize(size.x, kHeaderHeight));
    m_header->m_clrText = wxColour(0, 0, 117);
    m_header->LoadBackgroundBitmaps(IDB_HEADER_BG_LEFT, IDB_HEADER_BG_MIDDLE, IDB_HEADER_BG_RIGHT);
    m_list = new Rows(*this, wxPoint(0, kHeaderHeight));
    m_list->EnableCheckBoxes();
    m_header->SetFont(m_list->GetFont());
    // The list draws its rows in a child window of its own; the pointer and
    // the keys go there.
    m_rows = m_list;
    // Where the list has several children the last one is taken; where it has none, m_rows stays
    // the list itself.
    for (wxWindow *child : m_list->GetChildren())
        m_rows = child;
    m_rows->Bind(wxEVT_LEFT_DOWN, &CDataListCtrl::OnRowsLeftDown, this);
    m_rows->Bind(wxEVT_LEFT_DCLICK, &CDataListCtrl::OnRowsLeftDown, this); // a quick second click is a click too
    m_rows->Bind(wxEVT_KEY_DOWN, &CDataListCtrl::OnRowsKeyDown, this);
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, &CDataListCtrl::OnChecked, this);
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CDataListCtrl::OnChecked, this);
    m_header->Bind(HV_EVT_HEADER_ITEM_RESIZED, &CDataListCtrl::OnHeaderResized, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        LayoutChildren();
        event.Skip();
    });
    // The scroll position is polled when the program is idle, so the header follows whatever moved
    // the rows: the bar, the keys or a call.
    Bind(wxEVT_IDLE, [this](wxIdleEvent &event) {
        FollowHorizontalScroll();
        event.Skip();
    });
    LayoutChildren();
}

// Places the list below the header and shifts the header by the scroll offset. With a client width
// of 300, an offset of 50 and columns totalling 320, the header starts at -50 and is max(350, 320)
// = 350 wide, so it still reaches the right edge at 300.
void CDataListCtrl::LayoutChildren()
{
    const wxSize client = GetClientSize();
    m_list->SetSize(0, kHeaderHeight, client.x, std::max(client.y - kHeaderHeight, 0));
    int total = 0;
    for (int i = 0; i < m_header->GetItemCount(); ++i)
        total += m_header->GetItem(i).width;
    m_header->SetSize(-m_headerOffset, 0, std::max(client.x + m_headerOffset, total), kHeaderHeight);
}

// The header has no scrolling of its own: it moves left as far as the rows
// are scrolled.
void CDataListCtrl::FollowHorizontalScroll()
{
    // With no rows there is nothing to measure and the header goes back to 0. Otherwise a top row
    // whose left edge is at -40 gives an offset of 40.
    int offset = 0;
    wxRect first;
    if (m_list->GetItemCount() > 0 && m_list->GetItemRect(m_list->GetTopItem(), first, wxLIST_RECT_BOUNDS))
        offset = -first.x;
    // Idle events come often; the layout runs only when the offset has changed.
    if (offset != m_headerOffset) {
        m_headerOffset = offset;
        LayoutChildren();
    }
}

int CDataListCtrl::InsertColumn(int column, const std::string &title, int width)
{
    CFlatHeaderCtrl::Item item;
    item.width = width;
    item.title = title;
    // The header clamps the position, so its answer is used for the list too and both number their
    // columns alike: asking for 99 with three columns gives 3.
    const int index = m_header->InsertItem(column, item);
    m_list->InsertColumn(index, wxString::FromUTF8(title), wxLIST_FORMAT_LEFT, width);
    LayoutChildren();
    return index;
}

void CDataListCtrl::Resize(size_t count)
{
    m_list->SetItemCount(static_cast<long>(count));
    m_list->Refresh();
}

void CDataListCtrl::ShowRows(size_t count, CellSource cells)
{
    // Rows filled by SetCellText are dropped along with their flag, so the next SetCellText starts
    // a new list of its own.
    m_ownCells.clear();
    m_bOwnCells = false;
    m_source = std::move(cells);
    m_checks.assign(count, false);
    m_remembered = -1;
    Resize(count);
}

// The first call after ShowRows or DeleteAllRows discards the rows shown and switches the list to
// cells kept here. Column 0 has to come first for each row, since the other columns are ignored
// for a row that does not exist.
void CDataListCtrl::SetCellText(long row, int column, const std::string &text)
{
    if (row < 0 || column < 0)
        return;
    if (!m_bOwnCells) {
        // The source reads m_ownCells each time it is asked, so later inserts and edits show
        // without setting it again. A row may hold fewer cells than there are columns; the rest
        // read as empty.
        ShowRows(0, [this](size_t r, int c) {
            const std::vector<std::string> &cells = m_ownCells[r];
            return static_cast<size_t>(c) < cells.size() ? cells[static_cast<size_t>(c)] : std::string();
        });
        // Set after ShowRows, which clears it.
        m_bOwnCells = true;
    }
    const size_t r = static_cast<size_t>(row);
    if (column == 0) {
        // A row past the end is appended: row 10 in a list of three goes in at 3. Cells and checks
        // are inserted at the same place so that they stay in step.
        const size_t at = std::min(r, m_ownCells.size());
        m_ownCells.insert(m_ownCells.begin() + static_cast<std::ptrdiff_t>(at), std::vector<std::string>{text});
        m_checks.insert(m_checks.begin() + static_cast<std::ptrdiff_t>(at), false);
        Resize(m_checks.size());
        return;
    }
    if (r >= m_ownCells.size())
        return;
    std::vector<std::string> &cells = m_ownCells[r];
    // Grows the row just far enough: setting column 4 of a row with one cell makes five, those
    // between being empty.
    if (cells.size() <= static_cast<size_t>(column))
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
    m_list->RefreshItem(row);
}

void CDataListCtrl::DeleteAllRows()
{
    ShowRows(0, {});
}

int CDataListCtrl::GetColumnCount() const
{
    return m_header->GetItemCount();
}

std::string CDataListCtrl::GetColumnText(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return {};
    return ReadableColumnTitle(m_header->GetItem(column).title);
}

std::string CDataListCtrl::GetCellText(long row, int column) const
{
    if (row < 0 || row >= GetItemCount() || !m_source)
        return {};
    return m_source(static_cast<size_t>(row), column);
}

void CDataListCtrl::SetColumnTitle(int column, const std::string &title)
{
    // The titles are copied before the change, so that the new set can be compared with the old
    // and only the columns that differ, besides the one asked for, are written back.
    std::vector<std::string> titles;
    for (int i = 0; i < GetColumnCount(); ++i)
        titles.push_back(m_header->GetItem(i).title);
    const std::vector<std::string> retitled = AssignColumnTitle(titles, static_cast<size_t>(column), title);
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (retitled[i] == titles[i] && i != column)
            continue;
        CFlatHeaderCtrl::Item item = m_header->GetItem(i);
        item.title = retitled[i];
        m_header->SetItem(i, item);
    }
}

bool CDataListCtrl::IsRowChecked(long row) const
{
    return row >= 0 && row < GetItemCount() && m_checks[static_cast<size_t>(row)];
}

void CDataListCtrl::SetRowChecked(long row, bool checked)
{
    if (row < 0 || row >= GetItemCount() || m_checks[static_cast<size_t>(row)] == checked)
        return;
    m_checks[static_cast<size_t>(row)] = checked;
    m_list->RefreshItem(row);
}

void CDataListCtrl::SetChecks(const std::vector<bool> &checks)
{
    // Copies only as many as both sides have, which leaves the row count unchanged.
    std::copy_n(checks.begin(), std::min(checks.size(), m_checks.size()), m_checks.begin());
    m_list->Refresh();
}

void CDataListCtrl::SetAllChecked(bool checked)
{
    m_checks.assign(m_checks.size(), checked);
    m_list->Refresh();
}

// Adds up the widths from left to right as displayed and returns the index of the first column
// whose right edge lies beyond logicalX. With widths 30, 100 and 80, x = 130 is not below 130 but
// is below 210, so it falls in the third. Past the last column the result is the column count.
int CDataListCtrl::ColumnAt(int logicalX) const
{
    int right = 0;
    for (int order = 0; order < GetColumnCount(); ++order) {
        const int index = m_header->OrderToIndex(order);
        right += m_header->GetItem(index).width;
        if (logicalX < right)
            return index;
    }
    return GetColumnCount();
}

void CDataListCtrl::OnRowsLeftDown(wxMouseEvent &event)
{
    int flags = 0;
    const long row = m_list->HitTest(event.GetPosition(), flags);
    const long hitRow = (row >= 0 && row < GetItemCount()) ? row : -1;
    int x = event.GetPosition().x;
    int column = 0;
    if (hitRow >= 0) {
        wxRect bounds;
        // The row's left edge is negative when scrolled, so subtracting it turns a window position
        // into one along the row: a press at 20 with the edge at -50 is at 70.
        m_list->GetItemRect(hitRow, bounds, wxLIST_RECT_BOUNDS);
        column = ColumnAt(x - bounds.x);
        x -= bounds.x;
    }
    const bool checkedBefore = hitRow >= 0 && IsRowChecked(hitRow);
    const bool shift = event.ShiftDown();
    // The list handles its check box on this press; the click is judged
    // after it, so that a click on the box changes the row once.
    CallAfter([this, hitRow, column, x, shift, checkedBefore] { ApplyClick(hitRow, column, x, shift, checkedBefore); });
    event.Skip();
}

void CDataListCtrl::ApplyClick(long row, int column, int x, bool shift, bool checkedBefore)
{
    // The rows may have been replaced between the press and this call; a row that no longer exists
    // counts as no row.
    if (row >= GetItemCount())
        row = -1;
    const CheckClickPlan plan = PlanCheckClick({row, column, x, shift}, m_remembered, GetItemCount());
    // If the check already differs from its state at the press, the list has turned it over
    // through OnChecked, and a second toggle would undo that.
    if (plan.toggleRow && IsRowChecked(row) == checkedBefore)
        SetRowChecked(row, !checkedBefore);
    if (plan.rangeTo >= 0) {
        // Both ends belong to the range, hence the + 1: 2 to 5 checks four rows. A range only
        // checks and never unchecks.
        std::fill(m_checks.begin() + plan.rangeFrom, m_checks.begin() + plan.rangeTo + 1, true);
        m_list->RefreshItems(plan.rangeFrom, plan.rangeTo);
    }
    m_remembered = plan.remembered;
}

void CDataListCtrl::OnRowsKeyDown(wxKeyEvent &event)
{
    // Key-down events give a letter's code in upper case whether or not Shift is held.
    if (ChecksAllRows(event.GetKeyCode() == 'A', event.ControlDown(), GetItemCount()))
        SetAllChecked(true);
    event.Skip();
}

// The toolkit's list turns a row's check over on a click on its box and
// tells so; the check is kept here.
void CDataListCtrl::OnChecked(wxListEvent &event)
{
    const long row = event.GetIndex();
    if (row >= 0 && row < GetItemCount()) {
        // Written directly, so that a deferred ApplyClick finds the check changed. The whole row
        // is redrawn because its background depends on the check.
        m_checks[static_cast<size_t>(row)] = event.GetEventType() == wxEVT_LIST_ITEM_CHECKED;
        m_list->RefreshItem(row);
    }
    event.Skip();
}

void CDataListCtrl::OnHeaderResized(CFlatHeaderEvent &event)
{
    // The header stores the new width before it sends this event, so reading it back gives the
    // width already limited to 0 or more.
    m_list->SetColumnWidth(event.GetItem(), m_header->GetItem(event.GetItem()).width);
    LayoutChildren();
    event.Skip();
}
