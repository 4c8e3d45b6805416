/*
 * Converts between the fixed-size phone-number record and a call type with a list of digit
 * strings. Parsing walks the whole record, unused entries included, and gives nothing at the first
 * breach; building checks its input against the same limits, so a record it returns also parses.
 */
#include "ExtPhoneNumInfo.h"

#include <algorithm>

namespace {

std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Each byte is widened to unsigned before the shift, so a high top byte never shifts into a
    // sign bit. Joining from the low byte up gives the same result on any host: 20 4E 00 00 (hex)
    // reads 0x4E20, which is 20000.
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

void WriteInt32(std::vector<std::uint8_t> &bytes, std::size_t offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

// The digits of an entry when it is at most 13 digits followed by NULs only
// (a reader that takes the entry as a C string finds its terminator).
std::optional<std::string> EntryDigits(std::span<const std::uint8_t> entry)
{
    const auto end = std::find_if_not(entry.begin(), entry.end(), IsDigit);
    // Fourteen digits leave no room for a NUL, so end reaches the entry's end and the entry is
    // refused. A digit after the first NUL is refused too; an entry of NULs alone gives an empty
    // string, not nullopt.
    if (end == entry.end() || std::any_of(end, entry.end(), [](std::uint8_t c) { return c != 0; }))
        return std::nullopt;
    return std::string(entry.begin(), end);
}

bool IsKnownCallType(int nCallType)
{
    return nCallType == kExtCallTypeDial || nCallType == kExtCallTypeMessage;
}

} // namespace

std::optional<ExtPhoneNumbers> ParseExtPhoneNumInfo(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kExtPhoneNumInfoSize)
        return std::nullopt;
    ExtPhoneNumbers numbers;
    numbers.nCallType = ReadInt32(bytes, 0);
    const std::int32_t nCount = ReadInt32(bytes, 4);
    // The count is bounded here before reserve and the loop rely on it; a negative one already
    // fails the test against 1.
    if (!IsKnownCallType(numbers.nCallType) || nCount < 1 || static_cast<std::size_t>(nCount) > kExtPhoneNumEntries)
        return std::nullopt;
    numbers.phoneNumbers.reserve(static_cast<std::size_t>(nCount));
    // The size check above keeps every subspan inside the record: the last entry starts at 8 +
    // 19999 * 14 = 279994 and ends at 280008.
    for (std::size_t k = 0; k < kExtPhoneNumEntries; ++k) {
        const std::optional<std::string> digits =
            EntryDigits(bytes.subspan(kExtPhoneNumInfoHeaderSize + k * kExtPhoneNumEntrySize, kExtPhoneNumEntrySize));
        if (!digits)
            return std::nullopt;
        if (k < static_cast<std::size_t>(nCount))
            numbers.phoneNumbers.push_back(*digits);
        else if (!digits->empty())
            return std::nullopt;
    }
    // Dialling takes the first entry; an empty one would dial nothing.
    if (numbers.nCallType == kExtCallTypeDial && numbers.phoneNumbers.front().empty())
        return std::nullopt;
    return numbers;
}

std::optional<std::vector<std::uint8_t>> BuildExtPhoneNumInfo(int nCallType, const std::vector<std::string> &numbers)
{
    if (!IsKnownCallType(nCallType) || numbers.empty() || numbers.size() > kExtPhoneNumEntries)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(kExtPhoneNumInfoSize, 0);
    WriteInt32(bytes, 0, nCallType);
    WriteInt32(bytes, 4, static_cast<std::int32_t>(numbers.size()));
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const std::string &number = numbers[k];
        // At most 13 digits are copied into the zero-filled 14 bytes, so at least one NUL always
        // ends the entry.
        if (number.empty() || number.size() > kExtPhoneNumMaxDigits ||
            !std::all_of(number.begin(), number.end(), [](char c) { return IsDigit(static_cast<std::uint8_t>(c)); }))
            return std::nullopt;
        std::copy(number.begin(), number.end(), bytes.begin() + kExtPhoneNumInfoHeaderSize + k * kExtPhoneNumEntrySize);
    }
    return bytes;
}
