/*
 * Turns a count of seconds into calendar fields and appends them, with names, to a text buffer the
 * caller supplies. The date comes from integer arithmetic alone, with no table of months. A file
 * name or a date line takes its fields from a CivilTime, which the caller fills first with
 * CivilTimeOf or by hand.
 */
#include "CrashDumpFormat.h"

#include <csignal>

namespace crashdump {

namespace {

constexpr long long kSecondsPerDay = 86400;

// Floor division, so that times before 1970 fall on the day before.
long long FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

CivilTime CivilTimeOf(long long seconds)
{
    // For -1, plain division would give day 0 and a negative time; floor division gives day -1 and
    // second 86399, which is 23:59:59.
    const long long days = FloorDiv(seconds, kSecondsPerDay);
    const long long secondOfDay = seconds - days * kSecondsPerDay;

    // Days to a proleptic Gregorian date, counting in 400-year eras that
    // start on 0000-03-01 so that the leap day ends each year.
    const long long z = days + 719468;
    const long long era = FloorDiv(z, 146097);
    const long long dayOfEra = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. Day 0 has z = 719468, era 4
    // and dayOfEra 135080, so yearOfEra is (135080 - 92 + 3 - 0) / 365 = 369 and dayOfYear is 306.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;

    CivilTime time{};
    time.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    time.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February end a year that began in March, so they belong to the next calendar
    // year: 369 + 1600 + 1 = 1970.
    time.year = yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = static_cast<int>(secondOfDay / 3600);
    time.minute = static_cast<int>(secondOfDay % 3600 / 60);
    time.second = static_cast<int>(secondOfDay % 60);
    return time;
}

const char *FatalSignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void AddDumpFileName(SignalSafeText &text, const char *program, const CivilTime &time, int serial)
{
    text.Add(program).AddChar('_');
    text.AddPadded(time.year, 4).AddPadded(time.month, 2).AddPadded(time.day, 2).AddChar('_');
    text.AddPadded(time.hour, 2).AddPadded(time.minute, 2).AddPadded(time.second, 2);
    if (serial > 1)
        text.AddChar('_').AddDecimal(serial);
    text.Add(".dmp.txt");
}

void AddDateTime(SignalSafeText &text, const CivilTime &time)
{
    text.AddPadded(time.year, 4).AddChar('-').AddPadded(time.month, 2).AddChar('-').AddPadded(time.day, 2);
    text.AddChar(' ').AddPadded(time.hour, 2).AddChar(':').AddPadded(time.minute, 2).AddChar(':');
    text.AddPadded(time.second, 2);
}

} // namespace crashdump
