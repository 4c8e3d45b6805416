// What a listening window takes: the numbers it knows, the exact size of each
// one's record and the check of its form. The window's owner supplies them;
// the wire knows nothing of any program's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

struct CopyDataRecordRules {
    // The exact size of the record with this number; nullopt for a number
    // the window does not take.
    std::function<std::optional<std::size_t>(unsigned long dwData)> recordSize;
    // Whether bytes of that exact size are a well-formed record.
    std::function<bool(unsigned long dwData, std::span<const std::uint8_t> bytes)> isValid;
};
