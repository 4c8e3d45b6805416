#include "CMouseCapture.h"

#include <wx/toplevel.h>
#include <wx/window.h>

namespace {
// More windows than ever hold the mouse at once; it bounds the unwinding
// should wx's stack not shrink as expected.
constexpr int kMaxStackDepth = 32;
} // namespace

CMouseCapture::CMouseCapture(wxWindow *window, std::function<void()> onLost)
    : m_window(window), m_onLost(std::move(onLost))
{
    m_window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMouseCapture::OnCaptureLost, this);
    m_window->Bind(wxEVT_SHOW, &CMouseCapture::OnShow, this);
    m_window->Bind(wxEVT_DESTROY, &CMouseCapture::OnDestroy, this);
}

CMouseCapture::~CMouseCapture()
{
    // The window is going: nothing of it is told.
    Release();
}

void CMouseCapture::Capture()
{
    if (m_bHeld || m_window == nullptr)
        return;
    m_window->CaptureMouse();
    m_bHeld = true;
    wxWindow *topLevel = wxGetTopLevelParent(m_window);
    if (topLevel != nullptr && topLevel != m_window) {
        m_topLevel = topLevel;
        m_topLevel->Bind(wxEVT_SHOW, &CMouseCapture::OnShow, this);
    }
}

void CMouseCapture::Release()
{
    if (!m_bHeld)
        return;
    m_bHeld = false;
    if (m_topLevel != nullptr) {
        m_topLevel->Unbind(wxEVT_SHOW, &CMouseCapture::OnShow, this);
        m_topLevel = nullptr;
    }
    // Windows that took the mouse after this one hold it above it in wx's
    // stack; only the top of the stack may let go.
    for (int i = 0; i < kMaxStackDepth; ++i) {
        wxWindow *holder = wxWindow::GetCapture();
        if (holder == nullptr)
            return;
        holder->ReleaseMouse();
        if (holder == m_window)
            return;
        wxMouseCaptureLostEvent lost(holder->GetId());
        lost.SetEventObject(holder);
        holder->GetEventHandler()->ProcessEvent(lost);
    }
}

void CMouseCapture::Lose()
{
    Release();
    if (m_onLost)
        m_onLost();
}

void CMouseCapture::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    // wx has taken this window off its stack already.
    m_bHeld = false;
    if (m_topLevel != nullptr) {
        m_topLevel->Unbind(wxEVT_SHOW, &CMouseCapture::OnShow, this);
        m_topLevel = nullptr;
    }
    if (m_onLost)
        m_onLost();
}

void CMouseCapture::OnShow(wxShowEvent &event)
{
    event.Skip();
    if (!event.IsShown() && m_bHeld)
        Lose();
}

void CMouseCapture::OnDestroy(wxWindowDestroyEvent &event)
{
    event.Skip();
    // Children of the window send theirs to it as well.
    if (event.GetEventObject() != m_window)
        return;
    Release();
    m_window = nullptr;
}
