/*
 * Builds the time texts of the popups. FormatCidTime reads the date from fixed positions of a
 * stored text, finds its weekday through mktime and keeps the finished prefix, so that a run of
 * texts of the same day computes it once. That cache is shared by all callers and guarded by its
 * own mutex. The other two functions format a given moment in local time and keep no state.
 */
#include "cid_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

struct WeekdayCache {
    std::mutex mutex;
    int year = 0, month = 0, day = 0;
    std::string prefix;
};

WeekdayCache &Cache()
{
    static WeekdayCache cache;
    return cache;
}

// Does not check the length, so the caller makes sure at + count fits. A non-digit gives -1, which
// the date range check then turns down.
int Digits(const std::string &text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::tm LocalTime(std::chrono::system_clock::time_point now)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

std::string FormatCidTime(const std::string &strTime)
{
    if (strTime.size() < 19)
        return strTime;
    const int year = Digits(strTime, 0, 4), month = Digits(strTime, 5, 2), day = Digits(strTime, 8, 2);
    WeekdayCache &cache = Cache();
    // Held until return, because the prefix is read as well as replaced under it.
    std::lock_guard lock(cache.mutex);
    if (year == cache.year && month == cache.month && day == cache.day)
        return cache.prefix + strTime.substr(10);
    if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31)
        return strTime;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Leaves it to the C library to decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    if (std::mktime(&tm) == static_cast<std::time_t>(-1))
        return strTime;
    static const char *const kWeekdays[] = {"(일)", "(월)", "(화)", "(수)", "(목)", "(금)", "(토)"};
    cache.year = year;
    cache.month = month;
    cache.day = day;
    // mktime has filled in tm_wday, counted from Sunday as 0: 2024-05-01 gives 3, hence "(수)".
    cache.prefix = strTime.substr(0, 10) + kWeekdays[tm.tm_wday];
    return cache.prefix + strTime.substr(10);
}

std::string CidDefaultTimeText(std::chrono::system_clock::time_point now)
{
    const std::tm tm = LocalTime(now);
    char text[64];
    // tm_mon counts from 0, so May is 4 and needs the 1 added.
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
    return text;
}

std::string CidMemoQueryTime(const std::string &strLogTime, std::chrono::system_clock::time_point now)
{
    if (!strLogTime.empty())
        return strLogTime;
    const std::tm tm = LocalTime(now);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}
