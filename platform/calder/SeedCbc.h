// The one cipher construction of this library: SEED in CBC mode with PKCS#7
// padding, a fresh random IV written in front of the cipher text.
#pragma once

#include "SeedKey.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Botan {
class RandomNumberGenerator;
}

namespace calder_detail {

// IV + cipher text; the IV is drawn from ivSource. Returns a CalderResult code.
int SeedCbcEncrypt(const SeedKey &key, std::span<const uint8_t> plain, Botan::RandomNumberGenerator &ivSource,
                   std::vector<uint8_t> &piece);

// Reverses SeedCbcEncrypt; plain is cleared on failure.
int SeedCbcDecrypt(const SeedKey &key, std::span<const uint8_t> piece, std::vector<uint8_t> &plain);

} // namespace calder_detail
