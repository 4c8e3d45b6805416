// Built-in defaults of the cipher settings. Each default is defined here and
// nowhere else, so that making it a setting later changes one place.
#pragma once

#include <cstddef>
#include <string_view>

// Every piece enciphered by SeedEncrypt_byIdentifier mixes this text into its
// key. All copies of the program must agree on it, or they cannot read each
// other's backups; that is why its shape (26 printable ASCII characters) is
// fixed and checked.
inline constexpr std::size_t kCipherIdentifierLength = 26;
inline constexpr std::string_view kDefaultCipherIdentifier = "hV7q!Ostrand#Sd9-Kw2xLm4Pz";

constexpr bool IsValidCipherIdentifier(std::string_view identifier)
{
    if (identifier.size() != kCipherIdentifierLength)
        return false;
    for (const char c : identifier) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

static_assert(IsValidCipherIdentifier(kDefaultCipherIdentifier));
