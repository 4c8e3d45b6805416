// Texts of the seeding commands: Korean text of a given length, the kind
// that takes the most room on the wire, for books and histories at the
// lengths the program allows.
#pragma once

#include <cstddef>
#include <string>

namespace hvsim {

// Korean syllables filling cp949Bytes code-page-949 bytes (two each; an odd
// last byte stays unused), from a syllable that varies with seed.
std::string KoreanSeedText(std::size_t cp949Bytes, int seed);

} // namespace hvsim
