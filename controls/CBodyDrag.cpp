#include "CBodyDrag.h"

#include <wx/window.h>

#include <algorithm>

CBodyDrag::CBodyDrag(wxWindow *window) : m_window(window) { AddSource(window); }

void CBodyDrag::AddSource(wxWindow *child)
{
    std::erase_if(m_captures, [this](const std::unique_ptr<CMouseCapture> &capture) {
        return capture->Window() == nullptr && capture.get() != m_held;
    });
    m_captures.push_back(std::make_unique<CMouseCapture>(child, [this] { m_held = nullptr; }));
    child->Bind(wxEVT_LEFT_DOWN, &CBodyDrag::OnLeftDown, this);
    child->Bind(wxEVT_LEFT_UP, &CBodyDrag::OnLeftUp, this);
    child->Bind(wxEVT_MOTION, &CBodyDrag::OnMotion, this);
}

CMouseCapture *CBodyDrag::CaptureOf(const wxObject *source) const
{
    for (const auto &capture : m_captures)
        if (capture->Window() == source)
            return capture.get();
    return nullptr;
}

void CBodyDrag::OnLeftDown(wxMouseEvent &event)
{
    auto *source = static_cast<wxWindow *>(event.GetEventObject());
    CMouseCapture *capture = CaptureOf(source);
    if (capture == nullptr)
        return;
    m_offset = source->ClientToScreen(event.GetPosition()) - m_window->GetPosition();
    if (m_held != nullptr && m_held != capture)
        m_held->Release();
    capture->Capture();
    m_held = capture;
}

void CBodyDrag::OnLeftUp(wxMouseEvent &)
{
    if (m_held != nullptr)
        m_held->Release();
    m_held = nullptr;
}

void CBodyDrag::OnMotion(wxMouseEvent &event)
{
    // A text without a window of its own (GTK's labels) takes the press,
    // but the motion under the hold arrives at the window around it: any
    // source's motion moves the window while one holds the mouse.
    auto *source = static_cast<wxWindow *>(event.GetEventObject());
    if (m_held != nullptr && m_held->Window() != nullptr && event.LeftIsDown())
        m_window->Move(source->ClientToScreen(event.GetPosition()) - m_offset);
}
