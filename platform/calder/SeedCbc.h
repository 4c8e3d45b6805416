// The one cipher construction of this library: SEED in CBC mode with PKCS#7
// padding, a fresh random IV written in front of the cipher text.
#pragma once

#include "SeedKey.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Botan {
class RandomNumberGenerator;
}

namespace calder_detail {

// IV + cipher text; the IV is drawn from ivSource. Returns a CalderResult code.
int SeedCbcEncrypt(const SeedKey &key, std::span<const uint8_t> plain, Botan::RandomNumberGenerator &ivSource,
                   std::vector<uint8_t> &piece);

// SeedCbcEncrypt for many pieces under one key: the key is scheduled once,
// not once per piece; each piece still draws its own IV.
class SeedCbcEncryptor {
public:
    explicit SeedCbcEncryptor(const SeedKey &key);
    ~SeedCbcEncryptor();
    SeedCbcEncryptor(const SeedCbcEncryptor &) = delete;
    SeedCbcEncryptor &operator=(const SeedCbcEncryptor &) = delete;

    // As SeedCbcEncrypt; kCalderErrInternal when the cipher could not be made.
    int Encrypt(std::span<const uint8_t> plain, Botan::RandomNumberGenerator &ivSource, std::vector<uint8_t> &piece);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Reverses SeedCbcEncrypt; plain is cleared on failure.
int SeedCbcDecrypt(const SeedKey &key, std::span<const uint8_t> piece, std::vector<uint8_t> &plain);

} // namespace calder_detail
