/*
 * Polls two probes until one of them settles the wait or the bound has passed. Clock and sleep
 * come in as functions, so the loop itself never touches real time.
 */
#include "MainProgramEndWait.h"

#include <algorithm>
#include <thread>

WaitClock WaitClock::Real()
{
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

MainProgramWait WaitForMainProgramEnd(const MainProgramProbe &probe, const WaitClock &clock,
                                      std::chrono::milliseconds bound, std::chrono::milliseconds interval)
{
    const auto deadline = clock.now() + bound;
    for (;;) {
        if (probe.windowAnswers())
            return MainProgramWait::WindowAnswers;
        if (!probe.instanceHeld())
            return MainProgramWait::Free;
        const auto now = clock.now();
        if (now >= deadline)
            return MainProgramWait::StillHeld;
        // The last pause is cut to the time left: bound 250 ms and interval 100 ms give pauses of
        // 100, 100 and 50, then one more look before StillHeld.
        clock.sleep(std::min(interval, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)));
    }
}
