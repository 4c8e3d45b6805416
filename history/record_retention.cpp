/*
 * Compares the age of a call with the limit of its plan. RecordFileState and RecordPlayState each
 * look up a limit in their own table and share StateWithin, which takes the age from HoursSince
 * and that from LocalTimeSeconds. An absent value travels up as an empty optional and ends as
 * playable.
 */
#include "record_retention.h"

#include <cstdio>
#include <ctime>

std::optional<int> RecordRetentionHours(int nRecordSvcType)
{
    switch (nRecordSvcType) {
    case 2000:
        return 2160;
    case 4000:
        return 4320;
    case 6000:
        return 8640;
    case 16000:
        return 25920;
    default:
        return std::nullopt;
    }
}

std::optional<int> RecordPlayHours(int nRecordSvcType)
{
    switch (nRecordSvcType) {
    case 2000:
        return 2232;
    case 4000:
        return 4464;
    case 6000:
        return 8928;
    case 16000:
        return 26784;
    default:
        return std::nullopt;
    }
}

std::optional<long long> LocalTimeSeconds(const std::string &strLocalTime)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0;
    // The separators are read as characters and checked below. Text after the seconds, such as a
    // fraction, is ignored.
    if (strLocalTime.size() < 19 ||
        std::sscanf(strLocalTime.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%c%2d", &y, &c1, &mo, &c2, &d, &c3, &h, &c4, &mi,
                    &c5, &s) != 11)
        return std::nullopt;
    if (c1 != '-' || c2 != '-' || c3 != ' ' || c4 != ':' || c5 != ':' || y < 1970 || y > 3000 || mo < 1 || mo > 12 ||
        d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving time applied at that moment.
    tm.tm_isdst = -1;
    const std::time_t then = std::mktime(&tm);
    if (then == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<long long>(then);
}

std::optional<long long> HoursSince(const std::string &strLocalTime, std::chrono::system_clock::time_point now)
{
    const std::optional<long long> then = LocalTimeSeconds(strLocalTime);
    if (!then)
        return std::nullopt;
    // The division drops the part hour: 7199 seconds count as 1 hour. A call time ahead of the
    // clock gives zero or a negative age, which is within any limit here.
    return (static_cast<long long>(std::chrono::system_clock::to_time_t(now)) - *then) / 3600;
}

namespace {
int StateWithin(std::optional<int> limit, const std::string &strCallTime, std::chrono::system_clock::time_point now)
{
    // Without a limit the call time is not even read.
    if (!limit)
        return kRecordFilePlayable;
    const std::optional<long long> age = HoursSince(strCallTime, now);
    if (!age)
        return kRecordFilePlayable;
    // The limit itself still counts as inside: with 2160 hours, a call 2160 hours and 59 minutes
    // old is playable, and one of 2161 hours is expired.
    return *age <= *limit ? kRecordFilePlayable : kRecordFileExpired;
}
} // namespace

int RecordFileState(int nRecordSvcType, const std::string &strCallTime, std::chrono::system_clock::time_point now)
{
    return StateWithin(RecordRetentionHours(nRecordSvcType), strCallTime, now);
}

int RecordPlayState(int nRecordSvcType, const std::string &strCallTime, std::chrono::system_clock::time_point now)
{
    return StateWithin(RecordPlayHours(nRecordSvcType), strCallTime, now);
}
