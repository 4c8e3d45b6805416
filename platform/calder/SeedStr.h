// Short texts (the saved login password) enciphered to a storable text:
// Base64 of IV + cipher text, under a key the caller holds (the install key).
#pragma once

#include "SeedKey.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Botan {
class RandomNumberGenerator;
}

// The texts enciphered here come from fields of at most 99 bytes.
inline constexpr std::size_t kSeedStrMaxPlainBytes = 99;

// Returns 0 and sets encoded; otherwise a CalderResult code and encoded empty.
int SeedEncryptStr(const SeedKey &key, std::string_view plain, std::string &encoded);
// The same with the IV drawn from ivSource instead of the system's RNG, so a
// test can reproduce a piece exactly.
int SeedEncryptStr(const SeedKey &key, std::string_view plain, std::string &encoded,
                   Botan::RandomNumberGenerator &ivSource);

// Returns 0 and sets plain; otherwise a CalderResult code and plain empty.
// Without a MAC, a wrong key or damage shows only through bad padding: about
// one damaged text in 256 still decodes, to garbage.
int SeedDecryptStr(const SeedKey &key, std::string_view encoded, std::string &plain);
