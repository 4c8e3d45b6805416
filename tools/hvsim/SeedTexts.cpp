/*
 * Builds UTF-8 Korean text by stepping through the block of 11172 syllables, wrapping at its end.
 */
#include "SeedTexts.h"

namespace hvsim {

std::string KoreanSeedText(std::size_t cp949Bytes, int seed)
{
    constexpr unsigned kFirstSyllable = 0xAC00; // 가
    constexpr unsigned kSyllables = 11172;
    std::string text;
    text.reserve(cp949Bytes / 2 * 3);
    // Five bytes with seed 0 give two syllables, U+AC00 and U+AC02, since i steps by two.
    for (std::size_t i = 0; i + 2 <= cp949Bytes; i += 2) {
        const unsigned code = kFirstSyllable + (static_cast<unsigned>(seed) + static_cast<unsigned>(i)) % kSyllables;
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

} // namespace hvsim
