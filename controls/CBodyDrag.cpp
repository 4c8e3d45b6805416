#include "CBodyDrag.h"

#include <wx/window.h>

CBodyDrag::CBodyDrag(wxWindow *window) : m_window(window) { AddSource(window); }

void CBodyDrag::AddSource(wxWindow *child)
{
    child->Bind(wxEVT_LEFT_DOWN, &CBodyDrag::OnLeftDown, this);
    child->Bind(wxEVT_LEFT_UP, &CBodyDrag::OnLeftUp, this);
    child->Bind(wxEVT_MOTION, &CBodyDrag::OnMotion, this);
    child->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent &) { m_captured = nullptr; });
}

void CBodyDrag::OnLeftDown(wxMouseEvent &event)
{
    auto *source = static_cast<wxWindow *>(event.GetEventObject());
    m_offset = source->ClientToScreen(event.GetPosition()) - m_window->GetPosition();
    if (!source->HasCapture())
        source->CaptureMouse();
    m_captured = source;
}

void CBodyDrag::OnLeftUp(wxMouseEvent &)
{
    if (m_captured && m_captured->HasCapture())
        m_captured->ReleaseMouse();
    m_captured = nullptr;
}

void CBodyDrag::OnMotion(wxMouseEvent &event)
{
    auto *source = static_cast<wxWindow *>(event.GetEventObject());
    if (m_captured == source && event.LeftIsDown())
        m_window->Move(source->ClientToScreen(event.GetPosition()) - m_offset);
}
