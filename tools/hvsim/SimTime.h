// The simulator's clock as the service writes times.
#pragma once

#include <cstdint>
#include <string>

namespace hvsim {

// The local time now, "YYYY-MM-DD HH:MM:SS".
std::string SimNowText();

// Milliseconds since the epoch, the default clock of the service's timers.
int64_t WallClockMs();

} // namespace hvsim
