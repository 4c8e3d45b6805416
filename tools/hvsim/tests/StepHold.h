// Holds a simulator's handler in the middle of its request (at the start of
// its long work, StateLock::Gate) until the test lets it go, so that a test
// sees what the service answers others meanwhile.
#pragma once

#include "HttpServer.h"

#include <memory>
#include <string>

namespace hvsim_test {

class StepHold {
public:
    // Holds the first handler of `server` that reaches `step`. Going, it lets
    // the handler go and takes the gate away: declare the future of the held
    // request before it, so that the request is waited for after its release.
    StepHold(hvsim::HvSimServer &server, std::string step);
    ~StepHold();
    StepHold(const StepHold &) = delete;
    StepHold &operator=(const StepHold &) = delete;

    // False when no handler reached the step within a watchdog's time.
    bool WaitReached();
    void Release();

private:
    struct State;

    hvsim::HvSimServer &m_server;
    // Shared with the gate, which a handler may still be leaving when the
    // hold goes.
    std::shared_ptr<State> m_state;
};

} // namespace hvsim_test
