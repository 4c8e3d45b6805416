#include "ServiceDates.h"

#include <cstdio>
#include <ctime>

namespace {

// Exactly count digits at text[pos...]; false otherwise.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int &value)
{
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::optional<std::chrono::year_month_day> ReadDay(std::string_view text, bool anySeparator)
{
    if (text.size() < 10)
        return std::nullopt;
    const char sep = text[4];
    if (sep != '-' && !(anySeparator && (sep == '/' || sep == '.')))
        return std::nullopt;
    if (text[7] != sep)
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, m) || !ReadDigits(text, 8, 2, d))
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                          std::chrono::day(static_cast<unsigned>(d))};
    if (!day.ok())
        return std::nullopt;
    return day;
}

} // namespace

std::optional<std::chrono::year_month_day> ParseServiceDay(std::string_view text)
{
    if (text.size() != 10)
        return std::nullopt;
    return ReadDay(text, true);
}

std::string NextDayText(std::chrono::year_month_day day)
{
    const std::chrono::year_month_day next{std::chrono::sys_days(day) + std::chrono::days(1)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%02u-%02u", static_cast<int>(next.year()), static_cast<unsigned>(next.month()),
                  static_cast<unsigned>(next.day()));
    return buf;
}

std::optional<std::chrono::local_seconds> ParseServiceDateTime(std::string_view text)
{
    const auto day = ReadDay(text, false);
    if (!day || text.size() < 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    if (text.size() > 19) {
        const std::size_t fraction = text.size() - 20;
        int ignored = 0;
        if (text[19] != '.' || fraction < 1 || fraction > 6 || !ReadDigits(text, 20, fraction, ignored))
            return std::nullopt;
    }
    return std::chrono::local_days(*day) + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s);
}

std::chrono::local_seconds ToLocalSeconds(std::chrono::system_clock::time_point when)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    const long offset = ::localtime_r(&t, &local) ? local.tm_gmtoff : 0;
    return std::chrono::local_seconds(seconds.time_since_epoch() + std::chrono::seconds(offset));
}
