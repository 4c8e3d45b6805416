// The floating copy of a header item that follows the pointer while the
// item is dragged to a new place. Hidden until the first move.
#pragma once

#include <wx/popupwin.h>

class CFlatHeaderCtrl;

class CFHDragWnd : public wxPopupWindow {
public:
    CFHDragWnd(CFlatHeaderCtrl *header, int item, const wxRect &screenRect);
    int GetItem() const { return m_item; }

private:
    void OnPaint(wxPaintEvent &event);

    CFlatHeaderCtrl *m_header;
    int m_item;
};
