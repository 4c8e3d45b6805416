// The record with which the spreadsheet add-in hands a selection of phone
// numbers to the main window (copy-data 1045): 280008 bytes, little-endian,
// no gaps:
//   offset 0: nCallType, int32 (1 dial, 2 add message recipients)
//   offset 4: nCount, int32 (entries in use, 1 to 20000)
//   offset 8: 20000 entries of 14 bytes: 1 to 13 ASCII digits, NUL-filled.
// Entries from nCount on are all zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr int kExtCallTypeDial = 1;
inline constexpr int kExtCallTypeMessage = 2;
inline constexpr std::size_t kExtPhoneNumEntries = 20000;
inline constexpr std::size_t kExtPhoneNumEntrySize = 14;
inline constexpr std::size_t kExtPhoneNumMaxDigits = kExtPhoneNumEntrySize - 1;
inline constexpr std::size_t kExtPhoneNumInfoHeaderSize = 8;
inline constexpr std::size_t kExtPhoneNumInfoSize =
    kExtPhoneNumInfoHeaderSize + kExtPhoneNumEntries * kExtPhoneNumEntrySize;
static_assert(kExtPhoneNumInfoSize == 280008);

struct ExtPhoneNumbers {
    int nCallType = 0;
    // nCount entries in record order; the main window counts an empty entry
    // as skipped, so one may be empty.
    std::vector<std::string> phoneNumbers;
};

// The record's content when it is well formed: exactly kExtPhoneNumInfoSize
// bytes, a known call type, a count of 1 to 20000, every entry digits then
// NULs, the unused entries empty, and for dialling a number in the first
// entry. nullopt otherwise.
std::optional<ExtPhoneNumbers> ParseExtPhoneNumInfo(std::span<const std::uint8_t> bytes);

// The record for a call type and 1 to 20000 numbers of 1 to 13 digits each;
// nullopt when they do not fit the record.
std::optional<std::vector<std::uint8_t>> BuildExtPhoneNumInfo(int nCallType, const std::vector<std::string> &numbers);
