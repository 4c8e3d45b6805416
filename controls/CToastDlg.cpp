/*
 * Paints a short notice in a pop-up window and hides it when a one-shot timer fires. ShowToast
 * looks for the owner's toast among its children or creates one, fills it through SetUserMsg, and
 * places it only if it was hidden, so a visible toast stays where the user dragged it. The mouse
 * handlers share m_dragging, m_dragOffset and m_capture, which OnTimer also resets before hiding.
 */
#include "CToastDlg.h"

#include "skin_bitmap.h"
#include "toast_layout.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>

#include <algorithm>

CToastDlg::CToastDlg(wxWindow *owner) : wxPopupWindow(owner, wxBORDER_NONE), m_timer(this, kTimerId)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(SkinFont("돋움", 12, false));
    Bind(wxEVT_PAINT, &CToastDlg::OnPaint, this);
    Bind(wxEVT_TIMER, &CToastDlg::OnTimer, this, kTimerId);
    Bind(wxEVT_LEFT_DOWN, &CToastDlg::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CToastDlg::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CToastDlg::OnLeftUp, this);
}

CToastDlg::~CToastDlg()
{
    m_timer.Stop();
}

void CToastDlg::SetUserMsg(const std::string &text, int width, int height, unsigned milliseconds)
{
    m_text = text;
    // At least 1 pixel each way: wx would read -1 as keeping the present size.
    SetSize(std::max(width, 1), std::max(height, 1));
    // The new notice gets its full time: one of 3000 ms that arrives 2000 ms after another hides
    // at 5000 ms, whatever the first had left. A time of 0 becomes 1 ms, so OnTimer still runs.
    m_timer.Stop();
    m_timer.StartOnce(static_cast<int>(std::max(milliseconds, 1u)));
    Refresh();
}

void CToastDlg::OnTimer(wxTimerEvent &)
{
    // The time can run out while the button is held, so the drag ends before the window hides.
    m_dragging = false;
    m_capture.Release();
    Hide(); // kept for the next notice
}

void CToastDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const auto colour = [](ToastRgb rgb) { return wxColour(rgb.r, rgb.g, rgb.b); };

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour(kToastBodyColour)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    for (int line = 0; line < kToastGradientLines && line < size.y; ++line) {
        dc.SetPen(wxPen(colour(ToastGradientColour(line))));
        dc.DrawLine(0, line, size.x, line);
    }
    // The frame: right, bottom and left edges; the gradient is the top.
    dc.SetPen(wxPen(colour(kToastFrameColour)));
    // DrawLine leaves out its end point, so ending at size.y still colours the last row, size.y -
    // 1.
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    dc.DrawLine(0, 0, 0, size.y);

    const ToastRect area = ToastTextRect(size.x, size.y);
    if (area.width <= 0 || area.height <= 0)
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Wrapping measures with the same DC and font that draw the text, so SetFont has to come
    // first.
    const auto measure = [&dc](std::string_view piece) {
        return dc.GetTextExtent(wxString::FromUTF8(piece.data(), piece.size())).x;
    };
    const int lineHeight = dc.GetCharHeight();
    wxDCClipper clip(dc, wxRect(area.x, area.y, area.width, area.height));
    int y = area.y;
    for (const std::string &line : WrapText(m_text, area.width, measure)) {
        // A line that starts inside the area is drawn even if it does not fit; the clipper cuts
        // it. With a height of 30 and lines of 14, lines start at 0, 14 and 28, the third showing
        // 2 pixels, and the loop ends at 42.
        if (y >= area.y + area.height)
            break;
        dc.DrawText(wxString::FromUTF8(line), area.x, y);
        y += lineHeight;
    }
}

void CToastDlg::OnLeftDown(wxMouseEvent &event)
{
    // The body drags the toast.
    m_dragging = true;
    m_dragOffset = event.GetPosition();
    m_capture.Capture();
}

void CToastDlg::OnMotion(wxMouseEvent &event)
{
    // The grabbed point stays under the pointer: pressed at (10, 5) and now at screen (210, 105),
    // the corner moves to (200, 100).
    if (m_dragging && event.LeftIsDown())
        Move(ClientToScreen(event.GetPosition()) - m_dragOffset);
}

void CToastDlg::OnLeftUp(wxMouseEvent &)
{
    m_dragging = false;
    m_capture.Release();
}

CToastDlg *FindToast(wxWindow *owner)
{
    if (owner == nullptr)
        return nullptr;
    for (wxWindow *child : owner->GetChildren()) {
        // Other children fail the cast, and a toast already being deleted is passed over, so
        // ShowToast then creates a new one.
        if (auto *toast = dynamic_cast<CToastDlg *>(child); toast != nullptr && !toast->IsBeingDeleted())
            return toast;
    }
    return nullptr;
}

CToastDlg *ShowToast(wxWindow *owner, const std::string &text, int width, int height, unsigned milliseconds)
{
    if (owner == nullptr)
        return nullptr;
    CToastDlg *toast = FindToast(owner);
    if (toast == nullptr)
        toast = new CToastDlg(owner);

    const bool wasShown = toast->IsShown();
    toast->SetUserMsg(text, width, height, milliseconds); // resizes in place
    if (!wasShown) {
        const wxRect ownerRect = owner->GetScreenRect();
        const wxRect screen = wxDisplay().GetGeometry();
        const ToastRect place = PlaceToast(owner->IsShown(),
                                           {ownerRect.x, ownerRect.y, ownerRect.width, ownerRect.height},
                                           {screen.x, screen.y, screen.width, screen.height}, width, height);
        toast->Move(place.x, place.y);
        toast->Show(); // a pop-up window is shown without activation
    }
    toast->Raise();
    // Paints at once, so the text appears even if the caller stays busy before the next events are
    // handled.
    toast->Update();
    return toast;
}
