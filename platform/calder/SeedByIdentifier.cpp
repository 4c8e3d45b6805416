/*
 * Enciphers and deciphers byte pieces under a SEED key hashed from an identifier text and eight
 * caller bytes. The free functions derive that key anew on each call and hand it to the CBC code,
 * while SeedPieceEncryptor derives it once, in its constructor, and keeps the scheduled cipher.
 * The overloads without an ivSource add the system RNG and forward. Failures come back as result
 * codes, with the output emptied first.
 */
#include "SeedByIdentifier.h"

#include "CalderResult.h"
#include "CalderSettings.h"
#include "SeedCbc.h"

#include <botan/hash.h>
#include <botan/system_rng.h>

#include <algorithm>
#include <exception>

namespace {
// SHA-256 over identifier then key bytes, first 16 bytes. The identifier has
// a fixed length, so the concatenation is unambiguous.
int DeriveKey(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> keyBytes, SeedKey &key)
{
    // This check gives the hash input its fixed length of 26 + 8 = 34 bytes.
    if (!IsValidCipherIdentifier(identifier))
        return kCalderErrBadIdentifier;
    try {
        auto sha = Botan::HashFunction::create_or_throw("SHA-256");
        sha->update(reinterpret_cast<const uint8_t *>(identifier.data()), identifier.size());
        sha->update(keyBytes.data(), keyBytes.size());
        const Botan::secure_vector<uint8_t> digest = sha->final();
        // SHA-256 gives 32 bytes; the first 16 become the key and the rest are dropped.
        std::copy_n(digest.begin(), key.bytes.size(), key.bytes.begin());
        return kCalderOk;
    } catch (const std::exception &) {
        return kCalderErrInternal;
    }
}
} // namespace

int SeedEncrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                             std::span<const uint8_t> in, std::vector<uint8_t> &out)
{
    out.clear();
    try {
        return SeedEncrypt_byIdentifier(identifier, key, in, out, Botan::system_rng());
    } catch (const std::exception &) {
        return kCalderErrInternal; // no system RNG
    }
}

int SeedEncrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                             std::span<const uint8_t> in, std::vector<uint8_t> &out,
                             Botan::RandomNumberGenerator &ivSource)
{
    // in must not view out's own bytes, as out is emptied before in is read.
    out.clear();
    SeedKey seedKey;
    const int rc = DeriveKey(identifier, key, seedKey);
    if (rc != kCalderOk)
        return rc;
    return calder_detail::SeedCbcEncrypt(seedKey, in, ivSource, out);
}

int SeedDecrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                             std::span<const uint8_t> in, std::vector<uint8_t> &out)
{
    out.clear();
    SeedKey seedKey;
    // The identifier is judged before the piece, so a bad one gives kCalderErrBadIdentifier even
    // when the piece is damaged too.
    const int rc = DeriveKey(identifier, key, seedKey);
    if (rc != kCalderOk)
        return rc;
    return calder_detail::SeedCbcDecrypt(seedKey, in, out);
}

SeedPieceEncryptor::SeedPieceEncryptor(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key)
{
    SeedKey seedKey;
    m_keyResult = DeriveKey(identifier, key, seedKey);
    // On failure m_cbc stays null, which is why Encrypt tests m_keyResult before it touches m_cbc.
    if (m_keyResult == kCalderOk)
        m_cbc = std::make_unique<calder_detail::SeedCbcEncryptor>(seedKey);
}

// Defined here because unique_ptr needs the complete SeedCbcEncryptor to delete it, and the header
// only declares that class.
SeedPieceEncryptor::~SeedPieceEncryptor() = default;

int SeedPieceEncryptor::Encrypt(std::span<const uint8_t> in, std::vector<uint8_t> &out)
{
    out.clear();
    try {
        return Encrypt(in, out, Botan::system_rng());
    } catch (const std::exception &) {
        return kCalderErrInternal; // no system RNG
    }
}

int SeedPieceEncryptor::Encrypt(std::span<const uint8_t> in, std::vector<uint8_t> &out,
                                Botan::RandomNumberGenerator &ivSource)
{
    out.clear();
    if (m_keyResult != kCalderOk)
        return m_keyResult;
    return m_cbc->Encrypt(in, ivSource, out);
}
