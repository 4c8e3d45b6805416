// A day written in a date picker's format, as the system's pickers write it:
// "yyyy" the year in four digits, "yy" its last two, "MM" and "dd" the month
// and day in two digits, "M" and "d" without a leading zero; every other
// character stands as it is ("yyyy-MM-dd" gives "2026-12-13").
#pragma once

#include <string>
#include <string_view>

// The form the programs' date pickers show unless told otherwise: the
// Korean short date.
inline constexpr char kDefaultDayFormat[] = "yyyy-MM-dd";
// A month calendar's heading: the year before the month, as Korean writes
// them ("2026년 12월").
inline constexpr char kCalendarHeadingFormat[] = "yyyy년 M월";

struct CalendarDay {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
};

std::string FormatCalendarDay(const CalendarDay &day, std::string_view format);
