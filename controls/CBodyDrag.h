// Moves a captionless top-level window when the user drags its body, as a
// press on a caption would. Bound once to the window (and to any child that
// should drag it too).
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxWindow;

class CBodyDrag : public wxEvtHandler {
public:
    explicit CBodyDrag(wxWindow *window);
    // Lets a press on child move the window as well.
    void AddSource(wxWindow *child);

private:
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);

    wxWindow *m_window;
    wxWindow *m_captured = nullptr;
    wxPoint m_offset;
};
