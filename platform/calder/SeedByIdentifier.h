// Pieces of the backup payloads (a 72-byte header, blocks of at most 4096
// bytes), enciphered under a key made from the program's identifier text and
// the caller's 8 key bytes. The output is IV + padded cipher text, 17 to 32
// bytes longer than the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Botan {
class RandomNumberGenerator;
}
namespace calder_detail {
class SeedCbcEncryptor;
}

inline constexpr std::size_t kIdentifierKeyBytes = 8;

// The identifier is normally kDefaultCipherIdentifier (CalderSettings.h).
// Return 0 and set out; otherwise a CalderResult code and out empty.
int SeedEncrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                             std::span<const uint8_t> in, std::vector<uint8_t> &out);
// The same with the IV drawn from ivSource, so a test can reproduce a piece.
int SeedEncrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                             std::span<const uint8_t> in, std::vector<uint8_t> &out,
                             Botan::RandomNumberGenerator &ivSource);
int SeedDecrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                             std::span<const uint8_t> in, std::vector<uint8_t> &out);

// SeedEncrypt_byIdentifier for the pieces of one file: the key is derived
// and scheduled once for all of them. Each piece gets its own IV, so the
// pieces are those SeedEncrypt_byIdentifier makes.
class SeedPieceEncryptor {
public:
    SeedPieceEncryptor(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key);
    ~SeedPieceEncryptor();
    SeedPieceEncryptor(const SeedPieceEncryptor &) = delete;
    SeedPieceEncryptor &operator=(const SeedPieceEncryptor &) = delete;

    // As SeedEncrypt_byIdentifier: 0 and out set, or a CalderResult code
    // (a bad identifier's on every call) and out empty.
    int Encrypt(std::span<const uint8_t> in, std::vector<uint8_t> &out);
    int Encrypt(std::span<const uint8_t> in, std::vector<uint8_t> &out, Botan::RandomNumberGenerator &ivSource);

private:
    int m_keyResult;
    std::unique_ptr<calder_detail::SeedCbcEncryptor> m_cbc;
};
