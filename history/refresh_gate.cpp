/*
 * Judges a press by its gap to the previous one: exactly 3 seconds asks, exactly 10 goes.
 */
#include "refresh_gate.h"

CRefreshGate::Answer CRefreshGate::Press()
{
    const auto now = m_clock();
    const auto since = now - m_last;
    m_last = now;
    if (since < std::chrono::seconds(3))
        return Answer::Refuse;
    if (since < std::chrono::seconds(10))
        return Answer::Ask;
    return Answer::Go;
}
