// Numbers that the control delivers as text (member and record numbers),
// read as 64-bit decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A decimal integer (an optional '-' then digits, nothing else) within 64
// bits; nullopt for anything else, the empty text included.
std::optional<int64_t> ParseDecimalInt64(std::string_view text);
