/*
 * Reads the system clock afresh on each call, keeping no state.
 */
#include "SimTime.h"

#include <chrono>
#include <ctime>

namespace hvsim {

std::string SimNowText()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // Fills the local tm, so threads share no static buffer.
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

int64_t WallClockMs()
{
    using namespace std::chrono;
    // The cast truncates: 1.9996 s gives 1999.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace hvsim
