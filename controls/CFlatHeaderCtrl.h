// A list's column header painted flat, in a light blue palette or over three
// background bitmaps, with column dragging of its own: a floating copy of
// the dragged item follows the pointer and a pair of red arrows marks the
// divider where it will land (only with kDragDropStyle). Dividers resize
// their columns.
#pragma once

#include "CFlatHeaderEvent.h"
#include "CMouseCapture.h"
#include "flat_header_model.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/imaglist.h>

#include <string>
#include <vector>

class CFHDragWnd;
class CFHDropWnd;

class CFlatHeaderCtrl : public wxControl {
public:
    // Style bit: columns may be dragged to a new place.
    static constexpr long kDragDropStyle = 0x0040;

    struct Item {
        int width = 0;
        std::string title;
        int format = HeaderFormat::String | HeaderFormat::Left;
        wxBitmap bitmap; // drawn with HeaderFormat::Bitmap
        int image = -1;  // index in the image list, drawn with HeaderFormat::Image
    };

    CFlatHeaderCtrl() = default;
    CFlatHeaderCtrl(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style = 0);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style = 0);
    ~CFlatHeaderCtrl() override;

    // Worked by the mouse only. A focused window gets the X input method's
    // client window under a Korean locale, which turns it into a window of
    // its own on the display that nothing draws again: the heading would
    // show the screen behind it.
    bool AcceptsFocus() const override { return false; }

    // The three background pieces by resource number. False when the left
    // or the middle one fails (the later ones are then not loaded);
    // otherwise whether the right one loaded.
    bool LoadBackgroundBitmaps(unsigned left, unsigned middle, unsigned right);

    int InsertItem(int index, const Item &item);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const Item &GetItem(int index) const { return m_items.at(index); }
    void SetItem(int index, const Item &item);
    void SetItemWidth(int index, int width);
    // The rectangle of an item in client coordinates (display order).
    wxRect GetItemRect(int index) const;
    // Display position -> item index.
    const std::vector<int> &GetOrderArray() const { return m_order; }
    void SetOrderArray(const std::vector<int> &order);
    int OrderToIndex(int order) const;
    int IndexToOrder(int index) const;

    // Not owned; the image size is taken from its first image.
    void SetImageList(wxImageList *images);

    // Places the drop marker at a drop order (-1 or out of range removes
    // it), or at the divider nearest a screen point as a drag would; returns
    // the drop order.
    int SetHotDivider(int dropOrder);
    int SetHotDividerAt(const wxPoint &screenPoint);
    int GetDropOrder() const { return m_dropOrder; }
    bool IsDragging() const { return m_dragging; }
    bool IsTrackingDivider() const { return m_trackingDivider; }
    // The item shown pressed, -1 for none.
    int GetPressedItem() const { return m_pressedShown ? m_pressedIndex : -1; }
    const CFHDropWnd *GetDropWindow() const { return m_dropWnd; }
    const CFHDragWnd *GetDragWindow() const { return m_dragWnd; }

    // The header as it paints now.
    wxBitmap Render() const;
    // Draws one item's background and content; the rectangle is the item's,
    // narrowed by the spacing on the left and the right.
    virtual void DrawItem(wxDC &dc, const wxRect &rect, const Item &item) const;

    wxColour m_clrHilite{200, 220, 250};
    wxColour m_clrShadow{56, 100, 169};
    wxColour m_clrBack{200, 220, 250};
    wxColour m_clrText;
    // A text drawn in another colour than m_clrText: an item whose title is
    // exactly m_strAlertTitle is drawn in m_clrAlertText (empty: none).
    std::string m_strAlertTitle;
    wxColour m_clrAlertText{255, 0, 0};

protected:
    // Items with the owner-draw format; nothing by default.
    virtual void DrawOwnerDrawnItem(wxDC &, const wxRect &, int) const {}
    wxSize DoGetBestClientSize() const override { return {-1, 21}; }

private:
    std::vector<int> WidthsInOrder() const;
    HeaderHit HitTest(const wxPoint &client) const;
    void BeginDrag();
    void DragTo(const wxPoint &client);
    void EndDrag();
    bool Notify(wxEventType type, int item);

    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnCaptureLost();
    void OnSysColour(wxSysColourChangedEvent &event);

    std::vector<Item> m_items;
    std::vector<int> m_order;
    wxBitmap m_bgLeft, m_bgMiddle, m_bgRight;
    wxImageList *m_images = nullptr;
    wxSize m_imageSize{0, 0};

    HeaderHit m_hit;          // of the last press
    int m_pressedIndex = -1;  // item index of the press
    bool m_pressedShown = false;
    bool m_trackingDivider = false;
    int m_trackStartX = 0;
    int m_trackStartWidth = 0;
    wxPoint m_pressPoint;
    bool m_dragging = false;
    int m_dropOrder = -1;
    CFHDragWnd *m_dragWnd = nullptr;
    CFHDropWnd *m_dropWnd = nullptr;
    // Held from a press on an item to its release.
    CMouseCapture m_capture{this, [this] { OnCaptureLost(); }};
};
