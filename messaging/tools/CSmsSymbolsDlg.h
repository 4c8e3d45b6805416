// "특수문자": 41 double-byte symbols; a click on one inserts it at the caret
// of the editor the opener gave, and every click also drags the window.
#pragma once

#include "CMouseCapture.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

class CHoverButton;
class IMessageEditTarget;

class CSmsSpecialCharDlg : public wxDialog {
public:
    CSmsSpecialCharDlg(wxWindow *parent, IMessageEditTarget *target);

    void SetTargetEdit(IMessageEditTarget *target) { m_target = target; }
    // A left click at a point of the window, as the mouse gives it.
    void ClickAt(const wxPoint &pt);
    void OnBnClicked_btnClose();
    CHoverButton &CloseButton() { return *m_pClose; }

private:
    void OnPaint(wxPaintEvent &event);
    void OnMotion(wxMouseEvent &event);

    IMessageEditTarget *m_target = nullptr;
    // Bitmap 256, the body with the symbols drawn in their cells.
    wxBitmap m_background;
    CHoverButton *m_pClose = nullptr;
    bool m_bDragging = false;
    wxPoint m_dragFrom;
    // Held from a click until its release: the click also drags the window.
    CMouseCapture m_capture{this, [this] { m_bDragging = false; }};
};
