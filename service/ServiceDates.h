// Dates and times as the service and the windows hand them over, read
// strictly: a text that is not exactly such a date (or names a day the
// calendar does not have) is nullopt, never a guess.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// "YYYY-MM-DD"; "/" or "." may stand for "-" when used for both separators.
std::optional<std::chrono::year_month_day> ParseServiceDay(std::string_view text);

// The day after, as "%d-%02d-%02d" (year, month, day).
std::string NextDayText(std::chrono::year_month_day day);

// "YYYY-MM-DD HH:MM:SS", optionally followed by "." and one to six digits,
// read as a local wall-clock time (no zone), seconds resolution.
std::optional<std::chrono::local_seconds> ParseServiceDateTime(std::string_view text);

// The local wall-clock time of a moment (the zone of the running program).
std::chrono::local_seconds ToLocalSeconds(std::chrono::system_clock::time_point when);
