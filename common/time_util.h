// Local-time texts used as the insert and modify times of records.
#pragma once

#include <string>

// The current local time as "YYYY-MM-DD HH:MM:SS.000" (milliseconds always 000).
std::string GetCurrentTimeString();
