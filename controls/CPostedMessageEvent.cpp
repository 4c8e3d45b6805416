/*
 * Carries a message number and two integer parameters through wx's event queue, so the target
 * handles them from its event loop.
 */
#include "CPostedMessageEvent.h"

wxDEFINE_EVENT(HV_EVT_POSTED_MESSAGE, CPostedMessageEvent);

CPostedMessageEvent::CPostedMessageEvent(unsigned message, intptr_t wParam, intptr_t lParam)
    : wxEvent(0, HV_EVT_POSTED_MESSAGE), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

void PostWindowMessage(wxEvtHandler *target, unsigned message, intptr_t wParam, intptr_t lParam)
{
    if (target != nullptr)
        wxQueueEvent(target, new CPostedMessageEvent(message, wParam, lParam));
}
