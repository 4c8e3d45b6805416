// The simulator's clock as the service writes times.
#pragma once

#include <string>

namespace hvsim {

// The local time now, "YYYY-MM-DD HH:MM:SS".
std::string SimNowText();

} // namespace hvsim
