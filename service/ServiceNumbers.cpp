#include "ServiceNumbers.h"

#include <charconv>

std::optional<int64_t> ParseDecimalInt64(std::string_view text)
{
    int64_t value = 0;
    const char *end = text.data() + text.size();
    // from_chars takes no '+' and no blanks, and reports overflow.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}
