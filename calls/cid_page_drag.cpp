/*
 * Follow answers the pointer minus the offset Begin stored: taken at (110, 70) on a window at
 * (100, 50), pointer (210, 170) gives (200, 150).
 */
#include "cid_page_drag.h"

bool CidPageDrag::Begin(CidPoint pointer, CidPoint window, bool leftDown)
{
    m_bActive = leftDown;
    m_offset = {pointer.x - window.x, pointer.y - window.y};
    return m_bActive;
}

std::optional<CidPoint> CidPageDrag::Follow(CidPoint pointer, bool leftDown)
{
    if (!leftDown)
        m_bActive = false;
    if (!m_bActive)
        return std::nullopt;
    return CidPoint{pointer.x - m_offset.x, pointer.y - m_offset.y};
}
