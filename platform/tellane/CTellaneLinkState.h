// Whether the simulator answers, as the client last saw it, and which Connect
// event a change of that calls for. The real control reports its notification
// link through Connect; the stand-in reports the loopback link the same way:
// once when it is lost (0 after it was up, 2 when it never came up) and once
// when it comes back (1). The first success is not reported: the service
// reports its own link after a login.
//
// Exchanges overlap (calls on two threads, the event poll), so an outcome
// counts only when no change was seen since its exchange began: an answer
// sent just before the simulator went down, or a failure of an exchange that
// began before it came back, is stale and changes nothing.
//
// Not thread-safe by itself; CTellaneSim guards it.
#pragma once

#include <cstdint>
#include <optional>

class CTellaneLinkState {
public:
    enum class State { Unknown, Up, Down };

    // Taken when an exchange begins, and handed back with its outcome.
    uint64_t Ticket() const { return m_changes; }

    // The Connect value to report, if any.
    std::optional<int32_t> OnAnswer(uint64_t ticket);
    std::optional<int32_t> OnNoAnswer(uint64_t ticket);

    State Current() const { return m_state; }

private:
    State m_state = State::Unknown;
    uint64_t m_changes = 0;
};
