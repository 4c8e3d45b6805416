/*
 * Turns the outcomes of exchanges into Up and Down changes, dropping those whose ticket no longer
 * matches the change count.
 */
#include "CTellaneLinkState.h"

#include "TellaneResult.h"

std::optional<int32_t> CTellaneLinkState::OnAnswer(uint64_t ticket)
{
    if (ticket != m_changes || m_state == State::Up)
        return std::nullopt;
    const State before = m_state;
    m_state = State::Up;
    // Outdates the tickets already handed out: one holding 0 no longer matches 1.
    ++m_changes;
    if (before == State::Down)
        return kTellaneConnectConnected;
    return std::nullopt;
}

std::optional<int32_t> CTellaneLinkState::OnNoAnswer(uint64_t ticket)
{
    if (ticket != m_changes || m_state == State::Down)
        return std::nullopt;
    const State before = m_state;
    m_state = State::Down;
    ++m_changes;
    return before == State::Up ? kTellaneConnectNotConnected : kTellaneConnectFailed;
}
