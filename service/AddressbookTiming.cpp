#include "AddressbookTiming.h"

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

int AddressPacingWaitMs(int64_t beforeMs, int64_t afterMs, int paceMs)
{
    const int64_t took = afterMs - beforeMs;
    if (took < 0 || took > paceMs)
        return paceMs;
    return static_cast<int>(paceMs - took);
}
