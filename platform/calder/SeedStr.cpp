/*
 * Turns a short text into one Base64 string and back, with the CBC functions doing the cipher work
 * in between. Enciphering checks the length, enciphers, then encodes; deciphering runs the steps
 * backwards and checks the length at both ends. The result string is filled only in the last step,
 * so a failure leaves it empty.
 */
#include "SeedStr.h"

#include "CalderResult.h"
#include "SeedCbc.h"

#include <botan/base64.h>
#include <botan/system_rng.h>

#include <exception>
#include <vector>

namespace {
// IV + the padded cipher text of the longest accepted text, as Base64.
constexpr std::size_t kMaxPieceBytes =
    kSeedBlockBytes + (kSeedStrMaxPlainBytes / kSeedBlockBytes + 1) * kSeedBlockBytes;
// For 99 bytes: 99 / 16 + 1 = 7 blocks and the IV make 128 bytes, and (128 + 2) / 3 * 4 = 172
// characters.
constexpr std::size_t kMaxEncodedChars = (kMaxPieceBytes + 2) / 3 * 4;

std::span<const uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t *>(text.data()), text.size()};
}
} // namespace

int SeedEncryptStr(const SeedKey &key, std::string_view plain, std::string &encoded)
{
    encoded.clear();
    try {
        return SeedEncryptStr(key, plain, encoded, Botan::system_rng());
    } catch (const std::exception &) {
        return kCalderErrInternal; // no system RNG
    }
}

int SeedEncryptStr(const SeedKey &key, std::string_view plain, std::string &encoded,
                   Botan::RandomNumberGenerator &ivSource)
{
    encoded.clear();
    if (plain.size() > kSeedStrMaxPlainBytes)
        return kCalderErrTooLong;
    std::vector<uint8_t> piece;
    const int rc = calder_detail::SeedCbcEncrypt(key, AsBytes(plain), ivSource, piece);
    if (rc != kCalderOk)
        return rc;
    encoded = Botan::base64_encode(piece.data(), piece.size());
    return kCalderOk;
}

int SeedDecryptStr(const SeedKey &key, std::string_view encoded, std::string &plain)
{
    plain.clear();
    if (encoded.size() > kMaxEncodedChars)
        return kCalderErrTooLong;
    std::vector<uint8_t> piece;
    try {
        // Stored texts never hold white space; accepting it would let two
        // different texts stand for one piece.
        const auto decoded = Botan::base64_decode(encoded.data(), encoded.size(), false);
        piece.assign(decoded.begin(), decoded.end());
    } catch (const std::exception &) {
        return kCalderErrBadInput;
    }
    std::vector<uint8_t> bytes;
    const int rc = calder_detail::SeedCbcDecrypt(key, piece, bytes);
    if (rc != kCalderOk)
        return rc;
    // The limit on encoded lets 7 cipher blocks through, and these can hold up to 111 bytes of
    // text, so 100 to 111 bytes have to be refused here.
    if (bytes.size() > kSeedStrMaxPlainBytes)
        return kCalderErrTooLong;
    plain.assign(bytes.begin(), bytes.end());
    return kCalderOk;
}
