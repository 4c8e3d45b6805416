// The day as the date pickers write it.
#include "date_format.h"

#include <gtest/gtest.h>

// The length of a letter's run sets the width: "M" writes 3, "MM" writes 03, and "yy" the year's
// last two digits, zero kept, so 2009 becomes 09.
TEST(DateFormat, WritesEachFieldInItsWidth)
{
    struct Case {
        CalendarDay day;
        const char *format;
        const char *expected;
    };
    // An empty format gives empty text; it does not fall back to the default format.
    const Case cases[] = {
        {{2026, 12, 13}, kDefaultDayFormat, "2026-12-13"},
        {{2026, 1, 5}, kDefaultDayFormat, "2026-01-05"},
        {{2020, 1, 1}, "yyyy-MM-dd", "2020-01-01"},
        {{2026, 3, 7}, "yy/M/d", "26/3/7"},
        {{2009, 10, 31}, "yy.MM.dd", "09.10.31"},
        {{2026, 3, 7}, "d.M.yyyy", "7.3.2026"},
        // Other characters stand as they are, repeated or not.
        {{2026, 3, 7}, "yyyy년 M월 d일", "2026년 3월 7일"},
        {{2026, 3, 7}, "yyyy--MM", "2026--03"},
        {{2026, 3, 7}, "", ""},
        {{2026, 12, 1}, kCalendarHeadingFormat, "2026년 12월"},
        {{2027, 1, 1}, kCalendarHeadingFormat, "2027년 1월"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatCalendarDay(c.day, c.format), c.expected) << c.format;
}
