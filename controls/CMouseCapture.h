// The mouse held by one window from a press until its release.
//
// wx keeps the windows that hold the mouse on a stack, and a window
// destroyed while it is on that stack makes wx assert and, later, crash. A
// window that holds the mouse through this object gives it back on every
// road: its own release, its own or its top-level window's hiding, its
// destruction (the object is a member of the window, or of a helper the
// window owns), and the loss of the mouse to another program. When the
// window sits deeper in wx's stack than others, those are made to let go
// first, each told that it lost the mouse. The object may also outlive its
// window (a helper that drags a window by its children, some of which go
// before it): it lets go when the window is destroyed.
#pragma once

#include <wx/event.h>

#include <functional>

class wxWindow;

class CMouseCapture final : public wxEvtHandler {
public:
    // onLost: what the window does when the mouse goes without its own
    // release (taken by another program, or the window hidden).
    explicit CMouseCapture(wxWindow *window, std::function<void()> onLost = {});
    ~CMouseCapture() override;
    CMouseCapture(const CMouseCapture &) = delete;
    CMouseCapture &operator=(const CMouseCapture &) = delete;

    // The window, or null once it has been destroyed (the object is then
    // inert).
    wxWindow *Window() const { return m_window; }
    // Takes the mouse; nothing when the window holds it already.
    void Capture();
    // Gives the mouse back; nothing when the window does not hold it.
    void Release();
    bool IsHeld() const { return m_bHeld; }

private:
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    void OnShow(wxShowEvent &event);
    void OnDestroy(wxWindowDestroyEvent &event);
    // The hold ends without the owner's release.
    void Lose();

    wxWindow *m_window;
    // The top-level window around m_window while the mouse is held (its
    // hiding hides m_window); null when m_window is top-level itself.
    wxWindow *m_topLevel = nullptr;
    std::function<void()> m_onLost;
    bool m_bHeld = false;
};
