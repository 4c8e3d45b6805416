/*
 * Parks one handler thread on a condition variable until the test releases it. The gate set in the
 * simulator calls At, which marks the step as reached and sleeps; WaitReached waits for that mark
 * on the same variable, and Release ends the sleep.
 */
#include "StepHold.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <utility>

namespace hvsim_test {

namespace {
// A watchdog for a handler that never comes, not a measure of speed.
constexpr std::chrono::seconds kReachBound{30};
} // namespace

struct StepHold::State {
    explicit State(std::string s) : step(std::move(s)) {}

    void At(std::string_view reached)
    {
        std::unique_lock lock(mutex);
        // Only the first arrival is held: later ones at the same step pass at once, even before
        // the release.
        if (reached != step || bReached)
            return;
        bReached = true;
        cv.notify_all();
        cv.wait(lock, [this] { return bReleased; });
    }

    const std::string step;
    std::mutex mutex;
    std::condition_variable cv;
    bool bReached = false;
    bool bReleased = false;
};

StepHold::StepHold(hvsim::HvSimServer &server, std::string step)
    : m_server(server), m_state(std::make_shared<State>(std::move(step)))
{
    m_server.Sim().SetWorkGate([state = m_state](std::string_view reached) { state->At(reached); });
}

StepHold::~StepHold()
{
    Release();
    m_server.Sim().SetWorkGate({});
}

bool StepHold::WaitReached()
{
    std::unique_lock lock(m_state->mutex);
    return m_state->cv.wait_for(lock, kReachBound, [this] { return m_state->bReached; });
}

void StepHold::Release()
{
    {
        const std::lock_guard lock(m_state->mutex);
        // Set under the mutex, so a handler about to sleep cannot miss it.
        m_state->bReleased = true;
    }
    m_state->cv.notify_all();
}

} // namespace hvsim_test
