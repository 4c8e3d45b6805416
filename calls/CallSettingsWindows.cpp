/*
 * Gives the call-settings windows common message boxes, painting, closing and dragging. Messages
 * go to a process-wide hook when one is set and to a modal box otherwise. Dragging attaches a
 * helper object to the window, which works in screen coordinates and lives until the window's
 * destroy event.
 */
#include "CallSettingsWindows.h"

#include "CMessageBox.h"
#include "CMouseCapture.h"
#include "app_titles.h"

#include <wx/dialog.h>
#include <wx/window.h>

#include <memory>

namespace {

CallSettingsMessageHook &Hook()
{
    static CallSettingsMessageHook hook;
    return hook;
}

// Follows the pointer from a press on the body until the button is released.
class CBodyDrag : public wxEvtHandler {
public:
    explicit CBodyDrag(wxWindow *window) : m_window(window), m_capture(window)
    {
        window->Bind(wxEVT_LEFT_DOWN, &CBodyDrag::OnDown, this);
        window->Bind(wxEVT_MOTION, &CBodyDrag::OnMotion, this);
        window->Bind(wxEVT_LEFT_UP, &CBodyDrag::OnUp, this);
    }

private:
    void OnDown(wxMouseEvent &event)
    {
        // The pointer's distance from the window's corner, both on screen: a press at (130, 90) on
        // a window at (100, 50) gives (30, 40), which OnMotion subtracts again.
        m_offset = m_window->ClientToScreen(event.GetPosition()) - m_window->GetPosition();
        m_capture.Capture();
    }
    void OnMotion(wxMouseEvent &event)
    {
        // Motion without a press on this body, or after the capture was lost, must not move the
        // window.
        if (m_capture.IsHeld() && event.LeftIsDown())
            m_window->Move(m_window->ClientToScreen(event.GetPosition()) - m_offset);
    }
    void OnUp(wxMouseEvent &) { m_capture.Release(); }

    wxWindow *m_window;
    CMouseCapture m_capture;
    wxPoint m_offset;
};

} // namespace

void SetCallSettingsMessageHook(CallSettingsMessageHook hook)
{
    Hook() = std::move(hook);
}

void ShowCallSettingsMessage(wxWindow *owner, const std::string &text, long style)
{
    if (Hook()) {
        Hook()(text);
        return;
    }
    CMessageBox box(owner, text, kProductTitle, wxOK | style);
    box.ShowModal();
}

void PaintBandAndBody(wxDC &dc, const wxSize &size, const wxColour &band, int left, int top, int right, int bottom)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(band));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    // With a width of 300 and side margins of 10, the body is 280 wide.
    dc.DrawRectangle(left, top, size.x - left - right, size.y - top - bottom);
}

void EndModalOrHide(wxWindow *window, int code)
{
    // EndModal is valid only while the modal loop runs.
    if (auto *dialog = dynamic_cast<wxDialog *>(window); dialog && dialog->IsModal()) {
        dialog->EndModal(code);
        return;
    }
    if (auto *dialog = dynamic_cast<wxDialog *>(window))
        dialog->SetReturnCode(code);
    window->Hide();
}

void MakeBodyDraggable(wxWindow *window)
{
    // Owned by the window: destroyed with it.
    auto *drag = new CBodyDrag(window);
    window->Bind(wxEVT_DESTROY, [drag, window](wxWindowDestroyEvent &event) {
        // Destroy events of child windows propagate up to here too; only the window's own may
        // delete the helper.
        if (event.GetEventObject() == window)
            delete drag;
        event.Skip();
    });
}
