// The clock and the wait of the address-book requests' retry and pacing,
// injected so that tests check the rule without waiting.
#pragma once

#include <cstdint>
#include <functional>

struct AddressbookTiming {
    // Milliseconds of a clock the pacing measures a request with.
    std::function<int64_t()> nowMs;
    // Blocks the main thread for the milliseconds given.
    std::function<void(int)> sleepMs;

    // The steady clock and a real sleep.
    static AddressbookTiming Real();
    // The steady clock and a wait that calls pace every few milliseconds
    // until it ends: the windows' thread waits with its windows painted.
    static AddressbookTiming Pacing(std::function<void()> pace);
};

inline constexpr int kAddressRetryWaitMs = 2000;
inline constexpr int kAddressRetryGiveUpAt = 5;
inline constexpr int kAddressAddModPaceMs = 700;
inline constexpr int kAddressDelPaceMs = 100;

// The wait after an accepted request that began at `beforeMs` and ended at
// `afterMs`: the pace minus the time it took, the whole pace when it took
// longer or the clock went backwards, nothing when it took exactly the pace.
int AddressPacingWaitMs(int64_t beforeMs, int64_t afterMs, int paceMs);
