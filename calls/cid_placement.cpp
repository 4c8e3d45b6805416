/*
 * Sizes a popup and moves a cursor through the grid of places. The order is Restart, Next,
 * MarkPlaced, then Step, Next and MarkPlaced for each further popup. Step counts from the last
 * marked position, so without MarkPlaced it would go on from an older one.
 */
#include "cid_placement.h"

CidSize CidPopupSize(int nCidType, int nCidSize)
{
    static constexpr CidSize kNative[] = {{272, 230}, {340, 290}, {440, 370}};
    static constexpr CidSize kHtml[] = {{420, 257}, {465, 285}, {440, 336}};
    // Checked before nCidSize - 1 indexes the tables.
    if (nCidSize < 1 || nCidSize > 3)
        return {};
    if (nCidType == CIDTYPE_NATIVE)
        return kNative[nCidSize - 1];
    if (nCidType == CIDTYPE_HTML)
        return kHtml[nCidSize - 1];
    return {};
}

void CidPlacement::Restart(const CidRect &workArea, int nStartPos, CidSize size)
{
    m_nWorkAreaWidth = workArea.right - workArea.left;
    m_nWorkAreaHeight = workArea.bottom - workArea.top;
    switch (nStartPos) {
    case 1:
        m_ptStart = {workArea.right - size.width, workArea.bottom - size.height};
        break;
    case 2:
        m_ptStart = {workArea.right - size.width, 0};
        break;
    case 3:
        m_ptStart = {0, workArea.bottom - size.height};
        break;
    case 4:
        m_ptStart = {0, 0};
        break;
    default:
        break;
    }
    m_ptNext = m_ptStart;
}

// Example: 340 by 290 popups from corner 1 in a 1920 by 1040 work area at the origin start at
// (1580, 750) and rise to y 460 and 170; -120 would leave the area, so the next column starts at
// (1240, 750).
void CidPlacement::Step(int nStartPos, CidSize size)
{
    const int w = size.width, h = size.height;
    const bool upwards = nStartPos == 1 || nStartPos == 3;
    const bool leftwards = nStartPos == 1 || nStartPos == 2;
    if (nStartPos < 1 || nStartPos > 4)
        return;
    CidPoint next{m_ptLast.x, upwards ? m_ptLast.y - h : m_ptLast.y + h};
    if (upwards ? next.y >= 0 : next.y + h <= m_nWorkAreaHeight) {
        m_ptNext = next;
        return;
    }
    if (upwards && m_columnStart == CidColumnStart::WorkAreaBottom)
        m_ptStart.y = m_nWorkAreaHeight - h;
    next = {leftwards ? m_ptLast.x - w : m_ptLast.x + w, m_ptStart.y};
    m_ptNext = (leftwards ? next.x >= 0 : next.x + w <= m_nWorkAreaWidth) ? next : m_ptStart;
}
