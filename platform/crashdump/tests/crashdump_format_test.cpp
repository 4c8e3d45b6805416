/*
 * Checks the date, name and number formatting by comparing finished text with literal strings. No
 * signal is raised: the functions are called directly, on local buffers. The tables hold edge
 * cases such as leap days, times before 1970 and text longer than its buffer.
 */
#include "CrashDumpFormat.h"
#include "SignalSafeText.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <string>

namespace {

using crashdump::CivilTime;
using crashdump::SignalSafeText;

// Runs the conversion and the formatting together, so a wrong calendar field shows up as a wrong
// string. The copy into std::string is made before the local buffer goes away.
std::string DateTimeOf(long long seconds)
{
    char buffer[64];
    SignalSafeText text(buffer, sizeof buffer);
    crashdump::AddDateTime(text, crashdump::CivilTimeOf(seconds));
    return text.c_str();
}

TEST(CrashDumpFormat, CivilTimeFollowsTheGregorianCalendar)
{
    struct Case {
        long long seconds;
        const char *expected;
    };
    // The February and March entries sit one second apart, on both sides of the month's end, so an
    // error of one day in the leap rule fails at least one of them.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {951868799, "2000-02-29 23:59:59"}, // a leap day of a century divisible by 400
        {951868800, "2000-03-01 00:00:00"},
        {1714526430, "2024-05-01 01:20:30"},
        {1714526430 + 9 * 3600, "2024-05-01 10:20:30"}, // the same moment at UTC+9
        {4107542400, "2100-03-01 00:00:00"},            // 2100 has no leap day
        {4107542399, "2100-02-28 23:59:59"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateTimeOf(c.seconds), c.expected) << c.seconds;
}

TEST(CrashDumpFormat, FileNamesCarryProgramDateAndSerial)
{
    struct Case {
        const char *program;
        int serial;
        const char *expected;
    };
    // One-digit fields show the padding: 9, 8, 7 must come out as 090807.
    const CivilTime time{2024, 5, 1, 9, 8, 7};
    const Case cases[] = {
        {"Halvick", 1, "Halvick_20240501_090807.dmp.txt"},
        {"Halvick", 2, "Halvick_20240501_090807_2.dmp.txt"},
        {"Ostrand", 13, "Ostrand_20240501_090807_13.dmp.txt"},
    };
    for (const Case &c : cases) {
        char buffer[128];
        SignalSafeText text(buffer, sizeof buffer);
        crashdump::AddDumpFileName(text, c.program, time, c.serial);
        EXPECT_EQ(std::string(text.c_str()), c.expected);
    }
}

TEST(CrashDumpFormat, SignalNames)
{
    struct Case {
        int signal;
        const char *name;
    };
    // SIGTERM stands for the signals that have no name of their own here.
    const Case cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},
                          {SIGFPE, "SIGFPE"},   {SIGABRT, "SIGABRT"}, {SIGTERM, "signal"}};
    for (const Case &c : cases)
        EXPECT_STREQ(crashdump::FatalSignalName(c.signal), c.name);
}

TEST(SignalSafeText, FormatsNumbersAndCutsWhatDoesNotFit)
{
    char buffer[64];
    SignalSafeText text(buffer, sizeof buffer);
    // LLONG_MIN has no positive counterpart in long long, so it fails if the magnitude is taken by
    // negating the signed value.
    text.AddDecimal(0).AddChar(' ').AddDecimal(-42).AddChar(' ').AddDecimal(LLONG_MIN).AddChar(' ');
    text.AddPadded(7, 3).AddChar(' ').AddHex(0xbeef);
    EXPECT_EQ(std::string(text.c_str()), "0 -42 -9223372036854775808 007 0x000000000000beef");
    EXPECT_FALSE(text.Overflowed());

    // Five letters and the NUL fill the six bytes, so "fgh" is dropped.
    char small[6];
    SignalSafeText cut(small, sizeof small);
    cut.Add("abcdefgh");
    EXPECT_EQ(std::string(cut.c_str()), "abcde");
    EXPECT_TRUE(cut.Overflowed());
    // Clear also resets the overflow mark, so the same buffer can be used again.
    cut.Clear();
    EXPECT_EQ(cut.size(), 0u);
    EXPECT_FALSE(cut.Overflowed());
}

} // namespace
