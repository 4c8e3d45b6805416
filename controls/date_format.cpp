#include "date_format.h"

#include <cstdio>

namespace {

std::string Digits(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// How many times c repeats from pos on.
size_t RunLength(std::string_view format, size_t pos)
{
    size_t n = 0;
    while (pos + n < format.size() && format[pos + n] == format[pos])
        ++n;
    return n;
}

} // namespace

std::string FormatCalendarDay(const CalendarDay &day, std::string_view format)
{
    std::string text;
    size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        const size_t run = RunLength(format, pos);
        if (c == 'y') {
            // "yyyy" (and longer) the whole year, "y" and "yy" its last two digits.
            text += run >= 4 ? Digits(day.year, 4) : Digits(day.year % 100, 2);
        } else if (c == 'M' || c == 'd') {
            const int value = c == 'M' ? day.month : day.day;
            text += run >= 2 ? Digits(value, 2) : std::to_string(value);
        } else {
            text.append(run, c);
        }
        pos += run;
    }
    return text;
}
