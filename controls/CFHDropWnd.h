// The drop marker of a dragged header item: a red arrow pointing down above
// the divider where the item will land and one pointing up below it.
#pragma once

#include <wx/popupwin.h>

class CFHDropWnd : public wxPopupWindow {
public:
    static constexpr int kWidth = 12;
    CFHDropWnd(wxWindow *header, int headerHeight);

private:
    void OnPaint(wxPaintEvent &event);
};
