/*
 * Draws rows of a word and a mark beside it, and reports left clicks to a handler as row and
 * column. SetRows replaces all the rows and asks for a repaint, but does not resize the window,
 * which starts one row high. Drawing takes its places from CellRect and clicks are resolved by
 * RecentKeywordCellAt, so the two must agree on the row height and column widths.
 */
#include "CSearchKeywordRows.h"

#include "recent_keywords.h"
#include "skin_bitmap.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace {

const wxColour kWordColour(0, 0, 0);
const wxColour kMarkColour(160, 160, 160);
const wxColour kTurnOnColour(24, 117, 222);
// Room left of a word, as a list leaves it before its first column's text.
constexpr int kTextIndent = 4;

} // namespace

CSearchKeywordRows::CSearchKeywordRows(wxWindow *parent, ClickHandler onClick)
    : m_onClick(std::move(onClick))
{
    // Set before Create, so the style the buffered paint DC needs holds from the start.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The frame runs along the window's edges, so a resize has to repaint everything or the old
    // frame lines would remain.
    Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(kRecentKeywordListWidth, kRecentKeywordRowHeight),
           wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    SetFont(SkinFont("돋움", 14, false));
    Bind(wxEVT_PAINT, &CSearchKeywordRows::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CSearchKeywordRows::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CSearchKeywordRows::OnLeftDown, this); // a quick second click is a click too
}

void CSearchKeywordRows::SetRows(std::vector<std::pair<std::string, std::string>> rows)
{
    m_rows = std::move(rows);
    Refresh();
}

wxRect CSearchKeywordRows::CellRect(int nRow, int nColumn)
{
    const int y = nRow * kRecentKeywordRowHeight;
    // Any column other than 0 gives the mark's cell.
    return nColumn == 0 ? wxRect(0, y, kRecentKeywordTextWidth, kRecentKeywordRowHeight)
                        : wxRect(kRecentKeywordTextWidth, y, kRecentKeywordMarkWidth, kRecentKeywordRowHeight);
}

void CSearchKeywordRows::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int i = 0; i < RowCount(); ++i) {
        const auto &[text, mark] = m_rows[static_cast<size_t>(i)];
        const wxRect word = CellRect(i, 0);
        const wxRect markCell = CellRect(i, 1);
        dc.SetTextForeground(kWordColour);
        {
            // The block ends this clip before the next one starts. Clips intersect, and the two
            // cells share no area, so otherwise the mark would not appear.
            wxDCClipper clip(dc, word);
            dc.DrawLabel(wxString::FromUTF8(text), word.Deflate(kTextIndent, 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        }
        // Only the first row can be a switch; the same mark in a later row stays grey.
        dc.SetTextForeground(i == 0 && mark == "켜기" ? kTurnOnColour : kMarkColour);
        wxDCClipper clip(dc, markCell);
        dc.DrawLabel(wxString::FromUTF8(mark), markCell, wxALIGN_CENTER);
    }
    // The thin frame of the drop-down, over the rows' edges, which hold no
    // text: a frame of its own would take the room the rows need.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
    // A filled rectangle would cover the rows just drawn.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(size));
}

void CSearchKeywordRows::OnLeftDown(wxMouseEvent &event)
{
    // The result is passed on unchecked, so the handler must cope with what a click outside the
    // rows gives.
    const RecentKeywordCell cell = RecentKeywordCellAt(event.GetX(), event.GetY(), RowCount());
    if (m_onClick)
        m_onClick(cell.nRow, cell.nColumn);
}
