/*
 * Draws one page of list rows and turns mouse presses on them into callbacks. SetRows() takes a
 * borrowed row source and a range, Measure() works out the row heights and date headers, and
 * painting, hit testing and RowArea() all walk those heights down from the first visible row.
 * Indexes given to and by callers count through the whole source, while m_heights and m_headers
 * count from m_nFirst. The layout used for drawing and for hits comes from the same
 * LayoutListRow() call, so a change of width or offset has to be made in both.
 */
#include "CQListPageDlg.h"

#include "row_texts.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/toplevel.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

namespace {

const wxColour kRowBack(255, 255, 255);
const wxColour kFrame(0xC8, 0xC8, 0xC8);
const wxColour kHeaderBand(0xF0, 0xF0, 0xF0);
const wxColour kText(0x57, 0x57, 0x57);
const wxColour kFocusFrame(40, 90, 220);
const wxColour kSummaryLabel(96, 56, 182);

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

// The kind icons by bitmap number, drawn here: green for answered and sent,
// red for missed, grey for failed, blue for the rest.
wxColour IconColour(int nBitmap)
{
    switch (nBitmap) {
    case 357: case 219: case 227: case 610:
        return {60, 170, 90};
    case 355: case 356: case 354: case 842: case 843:
        return {220, 70, 70};
    case 228: case 224: case 572: case 611:
        return {150, 150, 150};
    default:
        return {90, 110, 220};
    }
}

// Classes count from 1 and the eight colours repeat: class 1 takes the first, 8 the last and 9 the
// first again. A class below 1 would index outside the table; DrawRow() asks for a colour only
// where the layout gave the mark a width.
wxColour ClassColour(int nClass)
{
    static const wxColour colours[] = {{230, 80, 80},  {240, 150, 40}, {220, 200, 40}, {90, 180, 80},
                                       {60, 150, 220}, {90, 90, 210},  {160, 90, 200}, {120, 120, 120}};
    return colours[(nClass - 1) % 8];
}

} // namespace

CQListPageDlg::CQListPageDlg(wxWindow *parent)
    : wxVScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxALWAYS_SHOW_SB)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetRowCount(0);
    Bind(wxEVT_PAINT, &CQListPageDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CQListPageDlg::OnLeftDown, this);
    // The second press of a quick pair comes as a double click only: it is
    // a press all the same (a row button pressed twice acts twice).
    Bind(wxEVT_LEFT_DCLICK, &CQListPageDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CQListPageDlg::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CQListPageDlg::OnRightDown, this);
    Bind(wxEVT_SIZE, &CQListPageDlg::OnSize, this);
    // RowAt() leaves hit alone when no row lies under the pointer, hence the start at None. The
    // tip is replaced only when its text changes, as this runs on each mouse move.
    Bind(wxEVT_MOTION, [this](wxMouseEvent &event) {
        RowHit hit = RowHit::None;
        RowAt(event.GetPosition(), &hit);
        const wxString tip = U(RowButtonTip(hit));
        if (tip != GetToolTipText())
            SetToolTip(tip.empty() ? nullptr : new wxToolTip(tip));
        event.Skip();
    });
}

// Starts a page afresh: checks, focus row and a press still held are dropped, as their indexes
// belonged to the former rows. The heights are measured before SetRowCount(), because the
// scrolling base asks OnGetRowHeight() for them.
void CQListPageDlg::SetRows(IListRowSource *source, int nFirst, int nCount)
{
    m_source = source;
    m_nFirst = nFirst;
    m_checked.clear();
    m_nFocus = -1;
    m_nPressed = -1;
    // With the count at 0 Measure() has no row to fetch, so a null source is never read.
    if (!source || nFirst < 0)
        nCount = 0;
    m_heights.assign(static_cast<size_t>(std::max(nCount, 0)), 0);
    Measure();
    SetRowCount(m_heights.size());
    ScrollToRow(0);
    Refresh(false);
}

void CQListPageDlg::FocusFirstRow()
{
    // The focus frame goes to the first row even where the keyboard stays elsewhere, as the test
    // further down concerns SetFocus() alone.
    if (m_heights.empty())
        return;
    // SetRows put the page at its top already; a scroll the user made
    // since then stays.
    m_nFocus = m_nFirst;
    // The keyboard moves to the list only inside the window the user works
    // in, and only while the list shows: the toolkit brings a window that
    // takes the focus to the front, so a page reloaded behind the
    // conversation window or behind another program (a message arriving)
    // would pull the main window over it, and a hidden page would take the
    // keys typed into the page that shows.
    auto *top = dynamic_cast<wxTopLevelWindow *>(wxGetTopLevelParent(this));
    if (top && top->IsActive() && IsShownOnScreen())
        SetFocus();
    Refresh(false);
}

// For rows whose contents changed while their number did not: the checks and the focus row stay.
// RefreshAll() makes the scrolling base take up the new heights.
void CQListPageDlg::RefreshRows()
{
    Measure();
    RefreshAll();
    Refresh(false);
}

// A row that opens a new day carries the date header in its own height. For rows dated A, A, B the
// first and third get one. A row with a time text of 12 characters or fewer gets none and leaves
// lastDate as it was, so A, short, A shows a single header.
void CQListPageDlg::Measure()
{
    m_headers.assign(m_heights.size(), std::string());
    // A window still narrower than 200 pixels, before its first layout say, is measured as 200,
    // which leaves 194 for the row after the 3 pixel margins.
    const int cx = std::max(GetClientSize().x, 200) - 6;
    std::string lastDate;
    for (size_t i = 0; i < m_heights.size(); ++i) {
        const ListRowView &row = m_source->Row(m_nFirst + static_cast<int>(i));
        int h = LayoutListRow(row, cx).nHeight + kRowGap;
        if (row.strTimeText.size() > 12 && (lastDate.empty() || row.strTimeText.find(lastDate) == std::string::npos)) {
            lastDate = row.strTimeText.substr(0, 10);
            m_headers[i] = DateHeaderText(row.strTimeText);
            if (m_headers[i].empty())
                m_headers[i] = "날짜 알 수 없음";
            h += kDateHeaderHeight;
        }
        m_heights[i] = h;
    }
}

wxCoord CQListPageDlg::OnGetRowHeight(size_t row) const
{
    // The index here is relative to the page. One past the end gets a height of 1 rather than a
    // read outside the vector.
    return row < m_heights.size() ? m_heights[row] : 1;
}

const std::string &CQListPageDlg::HeaderOf(int nIndex) const
{
    // A static, because the method returns a reference and has to have something to refer to for
    // an index outside the page.
    static const std::string none;
    const int i = nIndex - m_nFirst;
    return i >= 0 && i < static_cast<int>(m_headers.size()) ? m_headers[static_cast<size_t>(i)] : none;
}

// Changes the set without calling m_onCheck; that callback is for the user's own clicks in
// OnLeftDown().
void CQListPageDlg::SetCheck(int nIndex, bool bChecked)
{
    if (bChecked)
        m_checked.insert(nIndex);
    else
        m_checked.erase(nIndex);
    Refresh(false);
}

void CQListPageDlg::SetCheckAll(bool bChecked)
{
    m_checked.clear();
    if (bChecked) {
        // The set holds source indexes: with m_nFirst at 20 and a count of 3 it gets 20, 21 and
        // 22.
        for (int i = 0; i < Count(); ++i)
            m_checked.insert(m_nFirst + i);
    }
    Refresh(false);
}

int CQListPageDlg::GetCheckedItemCount(bool *pbHasRecord) const
{
    if (pbHasRecord)
        *pbHasRecord = false;
    for (const int nIndex : m_checked) {
        // Any file state but -1 counts as a recording, including 0, which DrawRow() paints grey as
        // past its retention.
        if (pbHasRecord && m_source->Row(nIndex).nRecordFileState != -1)
            *pbHasRecord = true;
    }
    return static_cast<int>(m_checked.size());
}

// Returns the source index, or -1 where no part of a row is hit. With visible rows 60 and 80 high,
// y 75 passes the first and falls 15 pixels into the second, less that row's date header if it has
// one. pHit is written only when a row spans the point, so callers set it to None beforehand.
int CQListPageDlg::RowAt(const wxPoint &pt, RowHit *pHit) const
{
    if (!m_source)
        return -1;
    int y = 0;
    for (size_t i = GetVisibleRowsBegin(); i < m_heights.size(); ++i) {
        // True only for a point above the window: below the first row, y never exceeds pt.y, or
        // the loop would have returned.
        if (pt.y < y)
            break;
        const int header = m_headers[i].empty() ? 0 : kDateHeaderHeight;
        if (pt.y < y + m_heights[i]) {
            const int nIndex = m_nFirst + static_cast<int>(i);
            const ListRowView &row = m_source->Row(nIndex);
            const ListRowLayout layout = LayoutListRow(row, GetClientSize().x - 6);
            // The row box starts 3 pixels in and below its date header, so both are taken off to
            // get the coordinates LayoutListRow() works in.
            const RowHit hit = HitListRow(row, layout, pt.x - 3, pt.y - y - header);
            if (pHit)
                *pHit = hit;
            return hit == RowHit::None ? -1 : nIndex;
        }
        y += m_heights[i];
    }
    return -1;
}

wxRect CQListPageDlg::RowArea(int nIndex) const
{
    const size_t want = static_cast<size_t>(nIndex - m_nFirst);
    // An index before the page wraps to a huge unsigned value in want, which is why the signed
    // comparison stands beside the size check.
    if (nIndex < m_nFirst || want >= m_heights.size())
        return {};
    int y = 0;
    for (size_t i = GetVisibleRowsBegin(); i < m_heights.size() && y < GetClientSize().y; ++i) {
        const int header = m_headers[i].empty() ? 0 : kDateHeaderHeight;
        // The box alone, without the date header above it or the gap below. A row scrolled out of
        // view never matches, and the result is an empty rectangle.
        if (i == want)
            return {3, y + header, GetClientSize().x - 6, m_heights[i] - header - kRowGap};
        y += m_heights[i];
    }
    return {};
}

void CQListPageDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(kRowBack));
    dc.Clear();
    if (!m_source)
        return;
    int y = 0;
    const int height = GetClientSize().y;
    // Scrolling goes by whole rows, so the first visible row starts at y 0; the last one may run
    // past the bottom edge.
    for (size_t i = GetVisibleRowsBegin(); i < m_heights.size() && y < height; ++i) {
        DrawRow(dc, m_nFirst + static_cast<int>(i), y, m_heights[i]);
        y += m_heights[i];
    }
}

void CQListPageDlg::DrawRow(wxDC &dc, int nIndex, int y, int nHeight)
{
    const int cx = GetClientSize().x;
    const size_t i = static_cast<size_t>(nIndex - m_nFirst);
    if (!m_headers[i].empty()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kHeaderBand));
        dc.DrawRectangle(3, y + 8, cx - 6, 20);
        dc.SetFont(SkinFont("돋움", 12, true));
        dc.SetTextForeground(kText);
        dc.DrawText(U(m_headers[i]), 8, y + 11);
        // From here on y and nHeight describe the row without its header, which lets the offsets
        // of the layout be added directly.
        y += kDateHeaderHeight;
        nHeight -= kDateHeaderHeight;
    }
    const ListRowView &row = m_source->Row(nIndex);
    const ListRowLayout l = LayoutListRow(row, cx - 6);
    const int x0 = 3;
    dc.SetPen(nIndex == m_nFocus ? wxPen(kFocusFrame) : wxPen(kFrame));
    dc.SetBrush(wxBrush(kRowBack));
    dc.DrawRectangle(x0, y, cx - 6, nHeight - kRowGap);

    // Check box.
    dc.SetPen(wxPen(wxColour(120, 120, 120)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(x0 + l.check.x, y + l.check.y, l.check.w, l.check.h);
    if (IsChecked(nIndex)) {
        dc.SetPen(wxPen(wxColour(40, 90, 200), 2));
        dc.DrawLine(x0 + l.check.x + 3, y + l.check.y + 6, x0 + l.check.x + 6, y + l.check.y + 10);
        dc.DrawLine(x0 + l.check.x + 6, y + l.check.y + 10, x0 + l.check.x + 11, y + l.check.y + 3);
    }
    // Kind icon; a number without a picture keeps a plain mark of its colour.
    if (row.nHeadBitmap > 0) {
        const wxBitmap &icon = Picture(static_cast<unsigned>(row.nHeadBitmap), HoverCell::Normal);
        if (icon.IsOk()) {
            dc.DrawBitmap(icon, x0 + l.icon.x + (l.icon.w - icon.GetWidth()) / 2,
                          y + l.icon.y + (l.icon.h - icon.GetHeight()) / 2, true);
        } else {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(IconColour(row.nHeadBitmap)));
            dc.DrawRoundedRectangle(x0 + l.icon.x, y + l.icon.y, l.icon.w, l.icon.h, 4);
        }
    }
    if (l.classMark.w > 0) {
        // Classes count from 1, so class 1 lands on IDB_CALLCLASS_MARK_FIRST itself.
        const wxBitmap &mark = Picture(IDB_CALLCLASS_MARK_FIRST - 1 + static_cast<unsigned>(row.nCallClass),
                                       HoverCell::Normal);
        if (mark.IsOk()) {
            dc.DrawBitmap(mark, x0 + l.classMark.x, y + l.classMark.y, true);
        } else {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ClassColour(row.nCallClass)));
            dc.DrawEllipse(x0 + l.classMark.x, y + l.classMark.y, l.classMark.w, l.classMark.h);
        }
    }
    dc.SetTextForeground(kText);
    dc.SetFont(SkinFont("돋움", 12, false));
    if (l.classText.w > 0 && !row.strClassText.empty())
        dc.DrawText(U(row.strClassText), x0 + l.classText.x, y + l.classText.y);
    wxString peer = U(row.strPeerText);
    // DrawLabel() breaks lines at the newline alone; a carriage return left in would be drawn as
    // part of the text.
    peer.Replace("\r\n", "\n");
    dc.SetFont(SkinFont("돋움", 12, true));
    {
        // Texts stop at their boxes: the row's buttons stand beyond them.
        const wxRect box(x0 + l.peer.x, y + l.peer.y, std::max(l.peer.w, 1), l.peer.h + 2);
        wxDCClipper clip(dc, box);
        dc.DrawLabel(peer, box);
    }
    dc.SetFont(SkinFont("돋움", 11, false));
    dc.DrawText(U(row.strClockText), x0 + l.time.x, y + l.time.y);
    dc.SetFont(SkinFont("돋움", 12, false));
    if (l.content.w > 0 && !row.strContentText.empty()) {
        if (l.summaryBand.w > 0) {
            // The band: round ends of its own height around a rectangle.
            const RowRect &b = l.summaryBand;
            dc.SetPen(wxPen(kHeaderBand));
            dc.SetBrush(wxBrush(kHeaderBand));
            dc.DrawEllipse(x0 + b.x, y + b.y, 17, b.h);
            // The rectangle runs between the middles of the two ends: for a band 100 wide the
            // ellipses cover 0 to 17 and 83 to 100, the rectangle 8 to 92.
            dc.DrawRectangle(x0 + b.x + 8, y + b.y, b.w - 16, b.h);
            dc.DrawEllipse(x0 + b.x + b.w - 17, y + b.y, 17, b.h);
            dc.SetTextForeground(kSummaryLabel);
            dc.DrawLabel(U("AI 요약 >"), wxRect(x0 + l.summaryLabel.x, y + l.summaryLabel.y, l.summaryLabel.w,
                                              l.summaryLabel.h + 2));
            dc.SetTextForeground(kText);
        }
        wxString content = U(row.strContentText);
        content.Replace("\r\n", "\n");
        const wxRect box(x0 + l.content.x, y + l.content.y, l.content.w, l.content.h + 2);
        wxDCClipper clip(dc, box);
        dc.DrawLabel(content, box);
    }
    if (l.progress.w > 0)
        dc.DrawText(U(row.strProgressText), x0 + l.progress.x, y + l.progress.y);
    if (l.memo.w > 0) {
        const wxBitmap &memo = Picture(IDB_ROW_MEMO, HoverCell::Normal);
        if (memo.IsOk()) {
            dc.DrawBitmap(memo, x0 + l.memo.x + 6, y + l.memo.y + 6, true);
        } else {
            dc.SetPen(wxPen(wxColour(200, 170, 60)));
            dc.SetBrush(wxBrush(wxColour(255, 236, 150)));
            dc.DrawRectangle(x0 + l.memo.x + 6, y + l.memo.y + 6, 13, 13);
        }
    }
    // A memo's and a message's buttons, each where the row placed it.
    for (const RowButton &small : RowButtons(row, l)) {
        const wxBitmap &face = Picture(small.nBitmap, HoverCell::Normal);
        if (face.IsOk())
            dc.DrawBitmap(face, x0 + small.rect.x, y + small.rect.y, true);
    }
    const RowButtonPicture button = RowPlayPicture(row);
    const wxBitmap *buttonFace = nullptr;
    if (button.nBitmap != 0 && l.play.w > 0)
        buttonFace = &Picture(button.nBitmap, button.bDisabled ? HoverCell::Disabled : HoverCell::Normal);
    // The picture comes first; the shapes below stand in for it on call rows only.
    if (buttonFace && buttonFace->IsOk()) {
        // The AI recording's button is larger and stands 4 pixels higher.
        const int lift = button.nBitmap == IDB_ROW_AI_RECORD ? 4 : 0;
        dc.DrawBitmap(*buttonFace, x0 + l.play.x, y + l.play.y - lift, true);
    } else if (row.nType == QLISTITEM_TYPE_CALLLOG && l.play.w > 0) {
        const int px = x0 + l.play.x, py = y + l.play.y;
        // A recording file outranks the record state, so a row with both shows play. Grey is
        // tested before purple: file state 0 with nAiKind 1 stays grey.
        if (row.nRecordFileState >= 0) {
            // Play: a triangle; grey once past retention, purple for AI.
            const wxColour c = row.nRecordFileState == 0 ? wxColour(170, 170, 170)
                               : row.nAiKind > 0         ? wxColour(120, 80, 200)
                                                         : wxColour(40, 140, 220);
            dc.SetPen(wxPen(c));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawEllipse(px, py, 25, 25);
            dc.SetBrush(wxBrush(c));
            const wxPoint tri[] = {{px + 9, py + 6}, {px + 9, py + 19}, {px + 19, py + 12}};
            dc.DrawPolygon(3, tri);
        } else if (row.nRecordState >= 0 && row.nRecordState <= 2) {
            const wxColour c = row.nRecordState == 2 ? wxColour(190, 190, 190) : wxColour(220, 60, 60);
            dc.SetPen(wxPen(c));
            // State 1 is a filled red disc, 0 a red ring and 2 a grey ring.
            dc.SetBrush(row.nRecordState == 1 ? wxBrush(c) : *wxWHITE_BRUSH);
            dc.DrawEllipse(px + 4, py + 4, 17, 17);
        }
    }
}

// Cuts one cell out of a skin bitmap and keeps it. An invalid bitmap is kept as well, so a picture
// that cannot be loaded is tried once and callers go on to their drawn shape.
const wxBitmap &CQListPageDlg::Picture(unsigned id, HoverCell cell)
{
    // Four slots for each id, so the cell values have to stay below 4 or two pictures would share
    // a key.
    const unsigned key = id * 4 + static_cast<unsigned>(cell);
    auto it = m_pictures.find(key);
    if (it != m_pictures.end())
        return it->second;
    wxBitmap face;
    const SkinInfo *skin = FindSkin(id);
    if (skin) {
        const wxBitmap whole = LoadSkinBitmap(id);
        const int index = skin->cells == 4 ? static_cast<int>(cell) : 0;
        // Cells lie side by side. At a cell width of 25, index 3 starts at 75 and needs a bitmap
        // at least 100 wide; a narrower one leaves the face invalid.
        if (whole.IsOk() && whole.GetWidth() >= (index + 1) * skin->cellWidth)
            face = whole.GetSubBitmap(wxRect(index * skin->cellWidth, 0, skin->cellWidth, skin->cellHeight));
    }
    return m_pictures.emplace(key, face).first->second;
}

void CQListPageDlg::OnLeftDown(wxMouseEvent &event)
{
    RowHit hit = RowHit::None;
    const int nIndex = RowAt(event.GetPosition(), &hit);
    if (nIndex < 0)
        return;
    // The check box acts at the press and leaves m_nPressed at -1, so the release that follows
    // runs no command.
    if (hit == RowHit::Check) {
        const bool bNow = !IsChecked(nIndex);
        SetCheck(nIndex, bNow);
        if (m_onCheck)
            m_onCheck(nIndex, bNow);
        return;
    }
    SetFocus();
    m_nFocus = nIndex;
    Refresh(false);
    m_nPressed = nIndex;
    m_pressedHit = hit;
}

void CQListPageDlg::OnLeftUp(wxMouseEvent &event)
{
    // A command runs once the button is up, as a push button's does: its
    // boxes are modal, and when one opened at the press the release never
    // reached the page and the toolkit lost the user's next click.
    const int nPressed = m_nPressed;
    const RowHit pressedHit = m_pressedHit;
    // Cleared before the callback, which may open a box or load other rows; a later release then
    // finds no old press to complete.
    m_nPressed = -1;
    m_pressedHit = RowHit::None;
    RowHit hit = RowHit::None;
    const int nIndex = RowAt(event.GetPosition(), &hit);
    // The release has to fall on the row and the part that were pressed, so moving off a button
    // before letting go cancels it.
    if (nIndex < 0 || nIndex != nPressed || hit != pressedHit)
        return;
    if (m_onClick)
        m_onClick(nIndex, hit, ClientToScreen(event.GetPosition()));
}

// The menu opens at the press and leaves the focus row and the checks as they are.
void CQListPageDlg::OnRightDown(wxMouseEvent &event)
{
    const int nIndex = RowAt(event.GetPosition(), nullptr);
    if (nIndex >= 0 && m_onMenu)
        m_onMenu(nIndex, ClientToScreen(event.GetPosition()));
}

void CQListPageDlg::OnSize(wxSizeEvent &event)
{
    // A new width can wrap the texts differently, so the heights are taken again; the checks and
    // the focus row stay.
    if (m_source && !m_heights.empty()) {
        Measure();
        RefreshAll();
    }
    event.Skip();
}
