/*
 * Moves a scroll position by steps and reports the distance actually covered.
 */
#include "page_scroll.h"

#include <algorithm>

int PageScroll::SetMaximum(int maximum)
{
    // A negative maximum, from content shorter than the window, becomes 0 and keeps the clamp
    // range valid.
    m_nMax = std::max(0, maximum);
    const int old = m_nPos;
    m_nPos = std::min(m_nPos, m_nMax);
    return m_nPos - old;
}

int PageScroll::Apply(ScrollStep step, int thumb)
{
    int pos = m_nPos;
    switch (step) {
    case ScrollStep::LineUp: pos -= kLine; break;
    case ScrollStep::LineDown: pos += kLine; break;
    case ScrollStep::PageUp: pos -= kPage; break;
    case ScrollStep::PageDown: pos += kPage; break;
    case ScrollStep::Top: pos = 0; break;
    case ScrollStep::Bottom: pos = m_nMax; break;
    case ScrollStep::Thumb: pos = thumb; break;
    }
    // At position 10 a line up stops at 0 and returns -10, not -16.
    pos = std::clamp(pos, 0, m_nMax);
    const int moved = pos - m_nPos;
    m_nPos = pos;
    return moved;
}
