/*
 * Turns a spreadsheet's serial day number into date or time text, and works out from a number
 * format which of the two a cell shows. SerialDateKindOfFormat yields the kind that SerialDateText
 * takes.
 */
#include "SerialDate.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
void CivilFromDays(long long z, long long &y, unsigned &m, unsigned &d)
{
    // Counts from 0000-03-01 instead, so that a leap day falls at the end of its year.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months run from March as 0, so 10 and 11 are January and February of the next civil year,
    // hence the ++y below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
}

} // namespace

std::string SerialDateText(double serial, SerialDateKind kind, bool b1904)
{
    if (kind == SerialDateKind::None || !std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    // Rounding to whole seconds before the split lets a carry reach the day: 1.999999 becomes
    // 172800 seconds, which is day 2 at 00:00:00.
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    seconds %= 86400;
    char text[40];
    std::string result;
    if (kind != SerialDateKind::Time) {
        long long y = 0;
        unsigned m = 0;
        unsigned d = 0;
        if (!b1904 && days == 60) {
            y = 1900, m = 2, d = 29;
        } else {
            // 1899-12-30 is day 0 from day 61 on; before the fictitious
            // leap day the count starts a day later.
            const long long epoch = b1904 ? -24107 : -25569;
            // Serial 59 gives -25509, which is 1900-02-28, and 61 gives -25508, which is
            // 1900-03-01.
            CivilFromDays(days + epoch + (!b1904 && days < 60 ? 1 : 0), y, m, d);
        }
        std::snprintf(text, sizeof text, "%04lld-%02u-%02u", y, m, d);
        result = text;
    }
    if (kind != SerialDateKind::Date) {
        // Only the part within the day is shown, so 1.5 as Time reads 12:00:00.
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
        result += (result.empty() ? "" : " ") + std::string(text);
    }
    return result;
}

SerialDateKind SerialDateKindOfFormat(unsigned id, const std::string &code)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return SerialDateKind::Date;
    if (id == 22)
        return SerialDateKind::DateTime;
    if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47))
        return SerialDateKind::Time;
    // Ids below 164 belong to built-in formats, so the code is scanned only for custom ones.
    if (id < 164)
        return SerialDateKind::None;
    // Letters inside quotes, after a backslash or in brackets ([Red],
    // [$-412]) are shown as they are and say nothing about dates.
    bool date = false;
    bool time = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == '"') {
            i = code.find('"', i + 1);
        } else if (c == '[') {
            i = code.find(']', i + 1);
        } else if (c == '\\' || c == '_' || c == '*') {
            // Each of these takes the next character as its operand, so that one is skipped as
            // well.
            ++i;
        } else if (c == ';') {
            break; // the first section decides
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm' && !time) {
            date = true; // "m" after an hour is minutes, otherwise a month
        }
        // An unclosed quote or bracket leaves i at npos, and ++i would wrap it to 0 and start the
        // scan over.
        if (i == std::string::npos)
            break;
    }
    if (date && time)
        return SerialDateKind::DateTime;
    return date ? SerialDateKind::Date : (time ? SerialDateKind::Time : SerialDateKind::None);
}
