/*
 * Builds the clock and wait pairs that requests are paced with, and works out how much of a pace
 * remains. Pacing starts from Real and swaps only the wait, so both measure on the steady clock,
 * which a change of the system time does not move.
 */
#include "AddressbookTiming.h"

#include <algorithm>
#include <chrono>
#include <thread>

AddressbookTiming AddressbookTiming::Real()
{
    return {[] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            },
            [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
}

AddressbookTiming AddressbookTiming::Pacing(std::function<void()> pace)
{
    AddressbookTiming timing = Real();
    timing.sleepMs = [pace = std::move(pace)](int ms) {
        // The pace repaints when its own interval has passed; it is asked
        // often enough that no repaint waits for long.
        constexpr std::chrono::milliseconds kLook{10};
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
            pace();
            // The last sleep is cut to what remains: with an instant pace, 25 ms sleeps about 10,
            // 10 and 5.
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, kLook));
        }
    };
    return timing;
}

int AddressPacingWaitMs(int64_t beforeMs, int64_t afterMs, int paceMs)
{
    const int64_t took = afterMs - beforeMs;
    // With a pace of 700, 200 ms taken leaves 500, while 701 waits 700 again.
    if (took < 0 || took > paceMs)
        return paceMs;
    return static_cast<int>(paceMs - took);
}
