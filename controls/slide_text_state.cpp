#include "slide_text_state.h"

#include <utility>

void SlideTextState::SetText(int textWidth, int textHeight, int clientWidth, int clientHeight, int startDelayMs,
                             int periodMs, int step)
{
    m_periodMs = periodMs;
    m_step = step;
    m_textWidth = textWidth;
    m_timers.StopTimer(kSlideStartTimerId);
    m_timers.StopTimer(kSlideStepTimerId);
    m_first = {0, 0, textWidth, textHeight};
    m_second = {};
    if (textWidth > clientWidth) {
        m_second = {textWidth + kGap, 0, 2 * textWidth + kGap, textHeight};
        m_timers.StartTimer(kSlideStartTimerId, startDelayMs);
    } else {
        m_first = {0, 0, clientWidth, clientHeight};
    }
}

bool SlideTextState::OnTimer(int id)
{
    if (id == kSlideStartTimerId) {
        m_timers.StopTimer(kSlideStartTimerId);
        m_timers.StartTimer(kSlideStepTimerId, m_periodMs);
        return false;
    }
    if (id != kSlideStepTimerId || !Slides())
        return false;
    // Once the leading copy has left the window entirely (its follower is
    // less than a text width from the left edge), it goes behind the
    // follower: the two copies stay one gap apart and the text never stops.
    if (m_second.right + kGap < m_textWidth) {
        const int width = m_first.right - m_first.left;
        m_first.left = m_second.right + kGap;
        m_first.right = m_first.left + width;
        std::swap(m_first, m_second);
    }
    m_first.left -= m_step;
    m_first.right -= m_step;
    m_second.left -= m_step;
    m_second.right -= m_step;
    return true;
}
