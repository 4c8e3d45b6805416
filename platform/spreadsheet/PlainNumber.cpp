#include "PlainNumber.h"

#include <cmath>
#include <cstdio>

std::string PlainNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    char text[400];
    // Below 2^53 every integer is exact, so it prints digit for digit.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return value == 0 ? "0" : text;
    }
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string plain = text;
    if (plain.find_first_of("eE") == std::string::npos)
        return plain;
    // No exponent in a cell's text: spell the digits out and drop the zeros
    // that "%f" pads a fraction with.
    std::snprintf(text, sizeof text, "%.17f", value);
    plain = text;
    if (plain.find('.') != std::string::npos) {
        plain.erase(plain.find_last_not_of('0') + 1);
        if (plain.back() == '.')
            plain.pop_back();
    }
    return plain;
}
