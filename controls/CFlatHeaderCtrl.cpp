/*
 * Draws a row of column headings and turns the mouse into clicks, width changes and a new order.
 * Items are stored by index in m_items, while m_order lists those indices from left to right; hit
 * tests and drops speak of places in that order, events of indices. OnLeftDown records the pressed
 * item and whether its divider was hit, OnMotion and OnLeftUp act on that state, and OnCaptureLost
 * abandons it. Painting goes through Render, which draws the whole header into a bitmap first.
 */
#include "CFlatHeaderCtrl.h"

#include "CFHDragWnd.h"
#include "CFHDropWnd.h"
#include "skin_bitmap.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// The platform's drag rectangle, to each side of the press point.
int DragMetric(wxSystemMetric metric)
{
    // The toolkit gives -1 for a metric the platform lacks; that and 0 fall back to 4 pixels.
    const int value = wxSystemSettings::GetMetric(metric);
    return value > 0 ? value : 4;
}

void InvertRect(wxImage &image, const wxRect &rect)
{
    // An item can reach past the edge of the image, and without the clipping the loop would write
    // outside its pixel data. Each pixel takes three bytes: in an image 100 wide, x = 5, y = 2
    // starts at byte 3 * 205 = 615.
    const wxRect r = rect.Intersect(wxRect(image.GetSize()));
    unsigned char *data = image.GetData();
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            unsigned char *p = data + 3 * (static_cast<size_t>(y) * image.GetWidth() + x);
            p[0] = 255 - p[0];
            p[1] = 255 - p[1];
            p[2] = 255 - p[2];
        }
    }
}

} // namespace

CFlatHeaderCtrl::CFlatHeaderCtrl(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    Create(parent, id, pos, size, style);
}

bool CFlatHeaderCtrl::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    // OnPaint covers the whole surface, so nothing needs to be erased before it, which would
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "CFlatHeaderCtrl"))
        return false;
    m_clrText = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    Bind(wxEVT_PAINT, &CFlatHeaderCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CFlatHeaderCtrl::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click instead of a press; without this
    // binding it would start neither a click nor a resize.
    Bind(wxEVT_LEFT_DCLICK, &CFlatHeaderCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CFlatHeaderCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CFlatHeaderCtrl::OnLeftUp, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &CFlatHeaderCtrl::OnSysColour, this);
    return true;
}

CFlatHeaderCtrl::~CFlatHeaderCtrl()
{
    // The two popups are children of the header's parent, so they would outlast the header if they
    // were not destroyed here.
    m_capture.Release();
    if (m_dragWnd != nullptr)
        m_dragWnd->Destroy();
    if (m_dropWnd != nullptr)
        m_dropWnd->Destroy();
}

bool CFlatHeaderCtrl::LoadBackgroundBitmaps(unsigned left, unsigned middle, unsigned right)
{
    // All three are emptied first, so a load that fails part way leaves no bitmap of the former
    // set beside the new ones. DrawItem tests each one before using it.
    m_bgLeft = m_bgMiddle = m_bgRight = wxBitmap();
    m_bgLeft = LoadSkinBitmap(left);
    if (!m_bgLeft.IsOk())
        return false;
    m_bgMiddle = LoadSkinBitmap(middle);
    if (!m_bgMiddle.IsOk())
        return false;
    m_bgRight = LoadSkinBitmap(right);
    Refresh();
    return m_bgRight.IsOk();
}

int CFlatHeaderCtrl::InsertItem(int index, const Item &item)
{
    // A position outside the items is brought to the nearer end: -1 inserts at the front, 99 after
    // the last.
    index = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + index, item);
    // Indices from the new one upwards move up by one before it takes its place. Inserting at 1
    // into the order {2, 0, 1} first gives {3, 0, 2} and then {3, 1, 0, 2}.
    for (int &entry : m_order)
        if (entry >= index)
            ++entry;
    m_order.insert(m_order.begin() + std::min<size_t>(index, m_order.size()), index);
    Refresh();
    return index;
}

void CFlatHeaderCtrl::DeleteAllItems()
{
    m_items.clear();
    m_order.clear();
    Refresh();
}

void CFlatHeaderCtrl::SetItem(int index, const Item &item)
{
    // An index outside the items throws std::out_of_range.
    m_items.at(index) = item;
    Refresh();
}

void CFlatHeaderCtrl::SetItemWidth(int index, int width)
{
    // A divider dragged past its item's left edge would give a negative width, which would upset
    // the sums that place the items after it.
    m_items.at(index).width = std::max(width, 0);
    Refresh();
}

void CFlatHeaderCtrl::SetOrderArray(const std::vector<int> &order)
{
    // Sorted, a valid order reads 0, 1, 2 and so on; {0, 0, 2} fails at its second entry. A bad
    // order is ignored without a report, since the entries of m_order are used as indices into
    // m_items unchecked.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i))
            return; // not a permutation of the items
    if (order.size() != m_items.size())
        return;
    m_order = order;
    Refresh();
}

int CFlatHeaderCtrl::OrderToIndex(int order) const
{
    // Hit tests that find no item pass -1 through here and get -1 back, so callers need only test
    // the result.
    return order >= 0 && order < static_cast<int>(m_order.size()) ? m_order[order] : -1;
}

int CFlatHeaderCtrl::IndexToOrder(int index) const
{
    const auto at = std::find(m_order.begin(), m_order.end(), index);
    return at == m_order.end() ? -1 : static_cast<int>(at - m_order.begin());
}

std::vector<int> CFlatHeaderCtrl::WidthsInOrder() const
{
    std::vector<int> widths;
    for (const int index : m_order)
        widths.push_back(m_items[index].width);
    return widths;
}

wxRect CFlatHeaderCtrl::GetItemRect(int index) const
{
    const int order = IndexToOrder(index);
    if (order < 0)
        return {};
    // The left edge is the sum of the widths displayed before the item. With widths 50, 80 and 30
    // in the order {2, 0, 1}, item 1 starts at 30 + 50 = 80.
    int left = 0;
    for (int i = 0; i < order; ++i)
        left += m_items[m_order[i]].width;
    return {left, 0, m_items[index].width, GetClientSize().y};
}

void CFlatHeaderCtrl::SetImageList(wxImageList *images)
{
    // The list is kept but not owned, so it must stay alive while the header uses it. The size of
    // its first image stands for all of them.
    m_images = images;
    m_imageSize = {0, 0};
    if (images != nullptr && images->GetImageCount() > 0)
        m_imageSize = images->GetBitmap(0).GetSize();
    Refresh();
}

HeaderHit CFlatHeaderCtrl::HitTest(const wxPoint &client) const
{
    // The position in the result is a place in the displayed order, not an item index;
    // OrderToIndex converts it.
    return HitTestHeader(WidthsInOrder(), client.x, client.y, GetClientSize().y);
}

// Draws the background, then the image, bitmap and title where PlaceHeaderItem puts them. The
// caller selects the font beforehand, because the title is measured and shortened with the one set
// in the DC.
void CFlatHeaderCtrl::DrawItem(wxDC &dc, const wxRect &rect, const Item &item) const
{
    // The right and bottom edges lie one past the last pixel, so they are computed from the size;
    // wxRect::GetRight would give one less.
    const HeaderRect narrowed{rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
                              rect.GetTop() + rect.GetHeight()};
    const int leftCap = m_bgLeft.IsOk() ? m_bgLeft.GetWidth() : 0;
    const int rightCap = m_bgRight.IsOk() ? m_bgRight.GetWidth() : 0;
    const HeaderBackgroundPlaces bg = PlaceHeaderBackground(narrowed, leftCap, rightCap);
    if (m_bgLeft.IsOk())
        dc.DrawBitmap(m_bgLeft, bg.leftCapX, bg.outer.top);
    if (m_bgRight.IsOk())
        dc.DrawBitmap(m_bgRight, bg.rightCapX, bg.outer.top);
    // The middle piece is stretched in width only, to fill the space between the caps; an image
    // cannot be scaled to a width of 0.
    if (m_bgMiddle.IsOk() && bg.middleWidth > 0) {
        const wxImage middle = m_bgMiddle.ConvertToImage().Scale(bg.middleWidth, m_bgMiddle.GetHeight());
        dc.DrawBitmap(wxBitmap(middle), bg.middleX, bg.outer.top);
    }

    HeaderItemLook look;
    look.format = item.format;
    look.imageAvailable = m_images != nullptr && item.image >= 0 && item.image < m_images->GetImageCount();
    look.imageWidth = m_imageSize.x;
    look.imageHeight = m_imageSize.y;
    if (item.bitmap.IsOk()) {
        look.bitmapWidth = item.bitmap.GetWidth();
        look.bitmapHeight = item.bitmap.GetHeight();
    }
    const std::string title = CutHeaderTitle(item.title);
    const HeaderItemPlaces p = PlaceHeaderItem(narrowed, look, !title.empty());
    if (p.drawImage) {
        // Keeps an image wider than its room from running into the title or the next item. The
        // clipping is removed at once, or it would cut off what is drawn next.
        dc.SetClippingRegion(p.imageX, narrowed.top, p.imageDrawWidth, narrowed.Height());
        m_images->Draw(item.image, dc, p.imageX, p.imageY, wxIMAGELIST_DRAW_NORMAL, true);
        dc.DestroyClippingRegion();
    }
    if (p.drawBitmap)
        dc.DrawBitmap(item.bitmap, p.bitmapX, p.bitmapY, true);
    if (p.drawTitle) {
        const wxRect r(p.titleRect.left, p.titleRect.top, p.titleRect.Width(), p.titleRect.Height());
        const wxString shown =
            wxControl::Ellipsize(wxString::FromUTF8(title), dc, wxELLIPSIZE_END, r.width, wxELLIPSIZE_FLAGS_NONE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The comparison uses the item's full title, not the cut one that is shown.
        dc.SetTextForeground(!m_strAlertTitle.empty() && item.title == m_strAlertTitle ? m_clrAlertText : m_clrText);
        dc.DrawLabel(shown, r, (p.titleAtRight ? wxALIGN_RIGHT : wxALIGN_CENTER_HORIZONTAL) | wxALIGN_CENTER_VERTICAL);
    }
}

wxBitmap CFlatHeaderCtrl::Render() const
{
    const wxSize client = GetClientSize();
    // A bitmap needs at least one pixel each way, even while the header has no size.
    wxBitmap bitmap(std::max(client.x, 1), std::max(client.y, 1), 24);
    {
        // The DC ends with this block, which releases the bitmap before it is converted or handed
        // back below.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(m_clrBack));
        dc.Clear();
        dc.SetPen(wxPen(m_clrShadow));
        dc.DrawLine(0, client.y - 1, client.x, client.y - 1);
        const wxPen hilite(m_clrHilite);
        const wxPen shadow(m_clrShadow);
        dc.SetFont(GetFont());
        dc.SetTextBackground(m_clrBack);
        dc.SetTextForeground(m_clrText);
        int total = 0;
        const int count = GetItemCount();
        for (int order = 0; order < count; ++order) {
            const int index = m_order[order];
            const Item &item = m_items[index];
            const wxRect r(total, 0, item.width, client.y);
            // An owner-drawn item gets its full rectangle; the others are narrowed by the spacing
            // on both sides.
            if ((item.format & HeaderFormat::OwnerDraw) != 0) {
                DrawOwnerDrawnItem(dc, r, index);
            } else {
                DrawItem(dc, wxRect(r.x + kHeaderSpacing, r.y, r.width - 2 * kHeaderSpacing, r.height), item);
            }
            // The dark line takes the item's last pixel column and the light one the column after
            // it: an item at 50 that is 80 wide has them at 129 and 130.
            if (HeaderDrawsDivider(order, count, m_bgLeft.IsOk())) {
                const int right = r.x + r.width;
                dc.SetPen(shadow);
                dc.DrawLine(right - 1, r.y + 2, right - 1, r.GetBottom());
                dc.SetPen(hilite);
                dc.DrawLine(right, r.y + 2, right, r.GetBottom());
            }
            total += item.width;
        }
        // The raised frame is drawn around the items only when there is no left bitmap to give
        // them a background.
        if (total >= 1 && !m_bgLeft.IsOk()) {
            const int right = total - 1, bottom = client.y - 1;
            dc.SetPen(hilite);
            dc.DrawLine(0, 0, right, 0);
            dc.DrawLine(0, 0, 0, bottom);
            dc.SetPen(shadow);
            dc.DrawLine(0, bottom, right + 1, bottom);
            dc.DrawLine(right, 0, right, bottom);
        }
    }
    // The pressed look is the finished picture with the item's colours inverted. Owner-drawn items
    // are left as they were drawn.
    if (m_pressedShown && m_pressedIndex >= 0 && m_pressedIndex < GetItemCount() &&
        (m_items[m_pressedIndex].format & HeaderFormat::OwnerDraw) == 0) {
        wxImage image = bitmap.ConvertToImage();
        InvertRect(image, GetItemRect(m_pressedIndex));
        return wxBitmap(image);
    }
    return bitmap;
}

void CFlatHeaderCtrl::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    dc.DrawBitmap(Render(), 0, 0);
}

// Handlers run before this returns, so they see the header's present state, and a veto from one of
// them comes back as false.
bool CFlatHeaderCtrl::Notify(wxEventType type, int item)
{
    CFlatHeaderEvent event(type, GetId(), item);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
    return event.IsAllowed();
}

void CFlatHeaderCtrl::OnLeftDown(wxMouseEvent &event)
{
    m_pressPoint = event.GetPosition();
    m_hit = HitTest(m_pressPoint);
    m_pressedIndex = OrderToIndex(m_hit.position);
    // A press beyond the last item starts nothing and does not take the mouse.
    if (m_pressedIndex < 0)
        return;
    m_capture.Capture();
    if (m_hit.onDivider) {
        m_trackingDivider = true;
        // The starting point and width are kept because each motion computes the new width from
        // them.
        m_trackStartX = m_pressPoint.x;
        m_trackStartWidth = m_items[m_pressedIndex].width;
    } else {
        m_pressedShown = true;
        Refresh(false);
    }
}

void CFlatHeaderCtrl::OnMotion(wxMouseEvent &event)
{
    const wxPoint at = event.GetPosition();
    // Without a press under way, motion only shows whether a divider can be dragged here.
    if (!event.LeftIsDown() || m_pressedIndex < 0) {
        SetCursor(HitTest(at).onDivider ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        return;
    }
    if (m_trackingDivider) {
        // A width of 80 pressed at x = 130 becomes 100 at x = 150. Measuring from the press keeps
        // the divider under the pointer even after the width was held at 0. The width is stored
        // before the event, since handlers read it from the item.
        SetItemWidth(m_pressedIndex, m_trackStartWidth + at.x - m_trackStartX);
        Notify(HV_EVT_HEADER_ITEM_RESIZED, m_pressedIndex);
        return;
    }
    if (!m_dragging) {
        // Sliding off the item lifts its pressed look and sliding back restores it; OnLeftUp sends
        // a click only while it is shown.
        const bool over = OrderToIndex(HitTest(at).position) == m_pressedIndex && !HitTest(at).onDivider;
        if (over != m_pressedShown) {
            m_pressedShown = over;
            Refresh(false);
        }
        if (HasFlag(kDragDropStyle) &&
            LeftDragRect(m_pressPoint.x, m_pressPoint.y, at.x, at.y, DragMetric(wxSYS_DRAG_X), DragMetric(wxSYS_DRAG_Y)))
            BeginDrag();
        return;
    }
    DragTo(at);
}

void CFlatHeaderCtrl::BeginDrag()
{
    m_dragging = true;
    m_pressedShown = false;
    Refresh(false);
    // After a veto m_dragging stays true with no floating copy: DragTo then does nothing, the
    // parent can place the marker through SetHotDividerAt, and EndDrag still reports the end.
    if (!Notify(HV_EVT_HEADER_BEGINDRAG, m_pressedIndex))
        return; // the parent drags without the floating copy
    const wxRect item = GetItemRect(m_pressedIndex);
    m_dragWnd = new CFHDragWnd(this, m_pressedIndex, wxRect(ClientToScreen(item.GetPosition()), item.GetSize()));
}

void CFlatHeaderCtrl::DragTo(const wxPoint &client)
{
    if (m_dragWnd == nullptr)
        return;
    const wxPoint screen = ClientToScreen(client);
    const wxSize size = m_dragWnd->GetSize();
    // The copy is centred on the pointer: 80 by 21 at (500, 300) is placed at (460, 290).
    m_dragWnd->Move(screen.x - size.x / 2, screen.y - size.y / 2);
    if (!m_dragWnd->IsShown())
        m_dragWnd->Show();
    m_dragWnd->Raise();

    const HeaderHit hit = HitTest(client);
    int candidate = -1;
    if (hit.position >= 0) {
        const wxRect r = GetItemRect(OrderToIndex(hit.position));
        candidate = DropOrderCandidate(hit.position, client.x, r.GetLeft(), r.GetLeft() + r.GetWidth(),
                                       IndexToOrder(m_pressedIndex));
    }
    SetCursor(hit.position >= 0 ? wxNullCursor : wxCursor(wxCURSOR_NO_ENTRY));
    // The marker is moved only when the landing place changes, not on every motion.
    if (candidate != m_dropOrder)
        SetHotDivider(candidate);
}

void CFlatHeaderCtrl::EndDrag()
{
    // Runs before the drop is applied, so a handler can still refuse it or choose another place.
    // The order must be changed before SetHotDivider(-1) below, which overwrites m_dropOrder.
    const bool allowed = Notify(HV_EVT_HEADER_ENDDRAG, m_pressedIndex);
    if (allowed && m_dropOrder >= 0)
        SetOrderArray(MoveToDropOrder(m_order, IndexToOrder(m_pressedIndex), m_dropOrder));
    if (m_dragWnd != nullptr) {
        m_dragWnd->Destroy();
        m_dragWnd = nullptr;
    }
    m_dragging = false;
    SetHotDivider(-1);
    SetCursor(wxNullCursor);
    Refresh();
}

void CFlatHeaderCtrl::OnLeftUp(wxMouseEvent &event)
{
    m_capture.Release();
    // Copied before the press state is cleared, as the drag and the click below still need them.
    const int pressed = m_pressedIndex;
    const bool wasShown = m_pressedShown;
    m_pressedShown = false;
    m_pressedIndex = -1;
    // The width was already applied during the motion, so the release only ends the tracking.
    if (m_trackingDivider) {
        m_trackingDivider = false;
        return;
    }
    if (m_dragging) {
        m_pressedIndex = pressed; // EndDrag reports and moves the pressed item
        EndDrag();
        m_pressedIndex = -1;
        return;
    }
    if (pressed >= 0) {
        Refresh(false);
        const HeaderHit hit = HitTest(event.GetPosition());
        // A click needs the release on the item that was pressed and off its divider. The state is
        // already cleared, so a handler may start something new.
        if (wasShown && !hit.onDivider && OrderToIndex(hit.position) == pressed)
            Notify(HV_EVT_HEADER_ITEM_CLICK, pressed);
    }
}

// Ends the press as a cancel: the order stays as it was and no end-of-drag or click event is sent,
// though a width already dragged is kept.
void CFlatHeaderCtrl::OnCaptureLost()
{
    m_trackingDivider = false;
    m_pressedShown = false;
    if (m_dragging) {
        if (m_dragWnd != nullptr) {
            m_dragWnd->Destroy();
            m_dragWnd = nullptr;
        }
        m_dragging = false;
        SetHotDivider(-1);
    }
    m_pressedIndex = -1;
    Refresh(false);
}

int CFlatHeaderCtrl::SetHotDivider(int dropOrder)
{
    // Stored even when no marker is shown, because EndDrag takes the landing place from here.
    m_dropOrder = dropOrder;
    if (!ShowsDropMarker(dropOrder, GetItemCount())) {
        if (m_dropWnd != nullptr) {
            m_dropWnd->Destroy();
            m_dropWnd = nullptr;
        }
        return dropOrder;
    }
    if (m_dropWnd == nullptr)
        m_dropWnd = new CFHDropWnd(this, GetClientSize().y);
    // Listed from left to right as displayed, since dropOrder counts places and not item indices.
    std::vector<HeaderRect> rects;
    for (const int index : m_order) {
        const wxRect r = GetItemRect(index);
        rects.push_back({r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(), r.GetTop() + r.GetHeight()});
    }
    const HeaderRect marker = DropMarkerRect(DropMarkerDividerX(rects, dropOrder), GetClientSize().y);
    // Popups are positioned in screen coordinates.
    m_dropWnd->Move(ClientToScreen(wxPoint(marker.left, marker.top)));
    if (!m_dropWnd->IsShown())
        m_dropWnd->Show();
    m_dropWnd->Raise();
    return dropOrder;
}

int CFlatHeaderCtrl::SetHotDividerAt(const wxPoint &screenPoint)
{
    const wxPoint client = ScreenToClient(screenPoint);
    const HeaderHit hit = HitTest(client);
    int candidate = -1;
    if (hit.position >= 0) {
        const wxRect r = GetItemRect(OrderToIndex(hit.position));
        // No item has the place -2, so when the header is not dragging, none of its own items is
        // taken for the dragged one.
        const int dragged = m_dragging ? IndexToOrder(m_pressedIndex) : -2;
        candidate = DropOrderCandidate(hit.position, client.x, r.GetLeft(), r.GetLeft() + r.GetWidth(), dragged);
    }
    return SetHotDivider(candidate);
}

void CFlatHeaderCtrl::OnSysColour(wxSysColourChangedEvent &event)
{
    m_clrHilite = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    m_clrBack = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    Refresh();
    event.Skip();
}
