// The pieces of a crash report that are computed inside the signal handler:
// dates without the C library's time-zone code, signal names, file names.
// All of them are safe to call from a signal handler.
#pragma once

#include "SignalSafeText.h"

namespace crashdump {

struct CivilTime {
    long long year;
    int month; // 1..12
    int day;   // 1..31
    int hour;
    int minute;
    int second;
};

// The calendar fields of a count of seconds since 1970-01-01 00:00:00; the
// caller adds the local offset first to get local time.
CivilTime CivilTimeOf(long long seconds);

// "SIGSEGV" and the like for the signals the handler takes; "signal" for others.
const char *FatalSignalName(int signal);

// Appends "<program>_<YYYYMMDD>_<HHMMSS>.dmp.txt", with "_<serial>" before
// ".dmp.txt" when serial is above 1 (a second report in the same second).
void AddDumpFileName(SignalSafeText &text, const char *program, const CivilTime &time, int serial);

// Appends "YYYY-MM-DD HH:MM:SS".
void AddDateTime(SignalSafeText &text, const CivilTime &time);

} // namespace crashdump
