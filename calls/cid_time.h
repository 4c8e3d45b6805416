// Time texts of the caller popups.
#pragma once

#include <chrono>
#include <string>

// A stored time text with its weekday after the date:
// "2024-05-01 10:20:30" -> "2024-05-01(수) 10:20:30". Texts shorter than 19
// characters, or whose date is outside 1970-3000 / 1-12 / 1-31, come back
// unchanged. The last date's prefix is kept for the run.
std::string FormatCidTime(const std::string &strTime);

// What a popup shows for an event without a time: "MM/DD hh:mm" of now.
std::string CidDefaultTimeText(std::chrono::system_clock::time_point now);

// The time the memo look-up compares with: the event's time, or now in the
// stored form when the event came without one (an empty text would sort
// before every memo and so find none).
std::string CidMemoQueryTime(const std::string &strLogTime, std::chrono::system_clock::time_point now);
