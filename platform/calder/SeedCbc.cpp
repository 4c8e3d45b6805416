#include "SeedCbc.h"

#include "CalderResult.h"

#include <botan/cipher_mode.h>
#include <botan/rng.h>

#include <array>
#include <exception>
#include <memory>

namespace {
constexpr const char *kSeedCbcMode = "SEED/CBC/PKCS7";
}

namespace calder_detail {

struct SeedCbcEncryptor::State {
    std::unique_ptr<Botan::Cipher_Mode> mode;
    // Kept between pieces so that each piece does not allocate (and, being
    // secure memory, wipe) a buffer of its own.
    Botan::secure_vector<uint8_t> buffer;
};

SeedCbcEncryptor::SeedCbcEncryptor(const SeedKey &key) : m_state(std::make_unique<State>())
{
    try {
        m_state->mode = Botan::Cipher_Mode::create_or_throw(kSeedCbcMode, Botan::ENCRYPTION);
        m_state->mode->set_key(key.bytes.data(), key.bytes.size());
    } catch (const std::exception &) {
        m_state->mode.reset();
    }
}

SeedCbcEncryptor::~SeedCbcEncryptor() = default;

int SeedCbcEncryptor::Encrypt(std::span<const uint8_t> plain, Botan::RandomNumberGenerator &ivSource,
                              std::vector<uint8_t> &piece)
{
    piece.clear();
    if (!m_state->mode)
        return kCalderErrInternal;
    try {
        std::array<uint8_t, kSeedBlockBytes> iv{};
        ivSource.randomize(iv.data(), iv.size());
        m_state->mode->start(iv.data(), iv.size());
        Botan::secure_vector<uint8_t> &buffer = m_state->buffer;
        buffer.assign(plain.begin(), plain.end());
        m_state->mode->finish(buffer);
        piece.reserve(iv.size() + buffer.size());
        piece.assign(iv.begin(), iv.end());
        piece.insert(piece.end(), buffer.begin(), buffer.end());
        return kCalderOk;
    } catch (const std::exception &) {
        piece.clear();
        return kCalderErrInternal;
    }
}

int SeedCbcEncrypt(const SeedKey &key, std::span<const uint8_t> plain, Botan::RandomNumberGenerator &ivSource,
                   std::vector<uint8_t> &piece)
{
    return SeedCbcEncryptor(key).Encrypt(plain, ivSource, piece);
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
