#include "SeedCbc.h"

#include "CalderResult.h"

#include <botan/cipher_mode.h>
#include <botan/rng.h>

#include <exception>
#include <memory>

namespace {
constexpr const char *kSeedCbcMode = "SEED/CBC/PKCS7";
}

namespace calder_detail {

int SeedCbcEncrypt(const SeedKey &key, std::span<const uint8_t> plain, Botan::RandomNumberGenerator &ivSource,
                   std::vector<uint8_t> &piece)
{
    piece.clear();
    try {
        auto mode = Botan::Cipher_Mode::create_or_throw(kSeedCbcMode, Botan::ENCRYPTION);
        mode->set_key(key.bytes.data(), key.bytes.size());
        std::array<uint8_t, kSeedBlockBytes> iv{};
        ivSource.randomize(iv.data(), iv.size());
        mode->start(iv.data(), iv.size());
        Botan::secure_vector<uint8_t> buffer(plain.begin(), plain.end());
        mode->finish(buffer);
        piece.reserve(iv.size() + buffer.size());
        piece.assign(iv.begin(), iv.end());
        piece.insert(piece.end(), buffer.begin(), buffer.end());
        return kCalderOk;
    } catch (const std::exception &) {
        piece.clear();
        return kCalderErrInternal;
    }
}

int SeedCbcDecrypt(const SeedKey &key, std::span<const uint8_t> piece, std::vector<uint8_t> &plain)
{
    plain.clear();
    // Padding always adds at least one block, so anything shorter than IV +
    // one block, or not whole blocks, was never produced by SeedCbcEncrypt.
    if (piece.size() < 2 * kSeedBlockBytes || piece.size() % kSeedBlockBytes != 0)
        return kCalderErrBadInput;
    std::unique_ptr<Botan::Cipher_Mode> mode;
    try {
        mode = Botan::Cipher_Mode::create_or_throw(kSeedCbcMode, Botan::DECRYPTION);
        mode->set_key(key.bytes.data(), key.bytes.size());
        mode->start(piece.data(), kSeedBlockBytes);
    } catch (const std::exception &) {
        return kCalderErrInternal;
    }
    try {
        Botan::secure_vector<uint8_t> buffer(piece.begin() + kSeedBlockBytes, piece.end());
        mode->finish(buffer);
        plain.assign(buffer.begin(), buffer.end());
        return kCalderOk;
    } catch (const std::exception &) {
        // Botan reports bad padding by throwing; with CBC that is all a wrong
        // key or a damaged piece can be told by.
        return kCalderErrDecipher;
    }
}

} // namespace calder_detail
