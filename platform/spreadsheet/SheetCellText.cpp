#include "SheetCellText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string SheetNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    // Enough for the largest double written out in full.
    char text[400];
    std::snprintf(text, sizeof text, "%1.0f", value);
    return text;
}

std::string SheetTextCell(std::string text)
{
    // A sheet may escape a NUL into its text ("_x0000_"); the text ends
    // there, as every text the program holds does.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        text.erase(nul);
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

namespace {

// Days from 1970-01-01 to a civil date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, unsigned &out)
{
    if (at + count > text.size())
        return false;
    const char *begin = text.data() + at;
    const auto [end, ec] = std::from_chars(begin, begin + count, out);
    return ec == std::errc() && end == begin + count;
}

std::optional<double> SerialOfTime(std::string_view text)
{
    unsigned hh = 0, mm = 0, ss = 0;
    if (text.size() != 8 || !Digits(text, 0, 2, hh) || text[2] != ':' || !Digits(text, 3, 2, mm) || text[5] != ':' ||
        !Digits(text, 6, 2, ss) || hh > 23 || mm > 59 || ss > 59)
        return std::nullopt;
    return (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
}

} // namespace

std::optional<double> SerialOfDateText(std::string_view text, bool b1904)
{
    if (text.size() == 8)
        return SerialOfTime(text);
    unsigned y = 0, m = 0, d = 0;
    if (text.size() < 10 || !Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, m) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    double fraction = 0;
    if (text.size() > 10) {
        // Fractions of a second and a zone letter may follow; they change
        // nothing a whole day's number shows.
        const std::string_view rest = text.size() > 19 ? text.substr(19) : std::string_view();
        const std::optional<double> time =
            text[10] == 'T' || text[10] == ' ' ? SerialOfTime(text.substr(11, 8)) : std::nullopt;
        if (!time || rest.find_first_not_of("0123456789.Z") != std::string_view::npos)
            return std::nullopt;
        fraction = *time;
    }
    const long long days = DaysFromCivil(y, m, d);
    double serial = 0;
    if (b1904) {
        serial = static_cast<double>(days - DaysFromCivil(1904, 1, 1));
    } else if (y == 1900 && m == 2 && d == 29) {
        serial = 60;
    } else {
        // 1899-12-30 is day 0 from 1900-03-01 on; before the fictitious leap
        // day the count starts a day later.
        serial = static_cast<double>(days - DaysFromCivil(1899, 12, 30));
        if (serial < 61)
            serial -= 1;
    }
    if (serial < 0)
        return std::nullopt;
    return serial + fraction;
}
