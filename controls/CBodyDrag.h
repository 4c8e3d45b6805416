// Moves a captionless top-level window when the user drags its body, as a
// press on a caption would. Bound once to the window (and to any child that
// should drag it too). The mouse is held from the press to the release and
// given back on every road (CMouseCapture).
#pragma once

#include "CMouseCapture.h"

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <memory>
#include <vector>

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
    CMouseCapture *CaptureOf(const wxObject *source) const;

    wxWindow *m_window;
    // One holder of the mouse for each source; a source destroyed before the
    // window leaves an inert one, dropped when the next source is added.
    std::vector<std::unique_ptr<CMouseCapture>> m_captures;
    CMouseCapture *m_held = nullptr;
    wxPoint m_offset;
};
