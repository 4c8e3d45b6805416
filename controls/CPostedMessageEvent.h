// A window message posted to a window: the wx form of the program's posted
// messages (WM_USER + n and the UM_* numbers), with their two parameters.
// Windows queue it with wxQueueEvent and handle it with
// Bind(HV_EVT_POSTED_MESSAGE, ...), switching on GetMessage().
#pragma once

#include <wx/event.h>

#include <cstdint>

class CPostedMessageEvent : public wxEvent {
public:
    explicit CPostedMessageEvent(unsigned message = 0, intptr_t wParam = 0, intptr_t lParam = 0);

    unsigned GetMessage() const { return m_message; }
    intptr_t GetWParam() const { return m_wParam; }
    intptr_t GetLParam() const { return m_lParam; }

    wxEvent *Clone() const override { return new CPostedMessageEvent(*this); }

private:
    unsigned m_message;
    intptr_t m_wParam;
    intptr_t m_lParam;
};

wxDECLARE_EVENT(HV_EVT_POSTED_MESSAGE, CPostedMessageEvent);

// Queues the message to the window (nothing when the window is null).
void PostWindowMessage(wxEvtHandler *target, unsigned message, intptr_t wParam = 0, intptr_t lParam = 0);
