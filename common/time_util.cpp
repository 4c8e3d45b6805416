/*
 * Formats the clock's current second through a local tm and buffer, so concurrent calls share
 * neither.
 */
#include "time_util.h"

#include <ctime>

std::string GetCurrentTimeString()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M:%S.000", &tm);
    return buf;
}
