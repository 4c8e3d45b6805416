/*
 * Turns an enciphered backup into CSV records in three separate steps: the key is derived from two
 * identifiers, the file is deciphered piece by piece, and the plain text is converted and split.
 * The caller passes the result of each step to the next, and no state is kept between calls. Input
 * that does not fit the expected layout or code page ends in an exception instead of a partial
 * result.
 */
#include "backup_files.h"

#include "csv_records.h"

#include <botan/cipher_mode.h>
#include <botan/hash.h>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace long_step_floors {

namespace {

constexpr char kMagic[8] = {'Z', 'R', 'E', 'N', '0', '1', '0', '1'};
constexpr size_t kHeaderBytes = 72;
// The plain file's size stands here within the deciphered header, not within the file.
constexpr size_t kSizeOffset = 64;
constexpr size_t kBlockBytes = 16;

// Puts the lowest byte first, whatever the machine's own byte order: 48 00 00 00 in hex gives 72.
// At most 8 bytes fit the result.
uint64_t GetLe(const uint8_t *at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

struct IconvClose {
    void operator()(void *cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

} // namespace

std::vector<uint8_t> BackupKey(std::string_view cipherIdentifier, int64_t llMiSeqNo)
{
    // The number is hashed as its decimal digits, so 123 goes in as the three characters "123",
    // not as a binary integer.
    const std::string number = std::to_string(llMiSeqNo);
    const std::unique_ptr<Botan::HashFunction> sha1 = Botan::HashFunction::create_or_throw("SHA-1");
    sha1->update(reinterpret_cast<const uint8_t *>(number.data()), number.size());
    const Botan::secure_vector<uint8_t> memberKey = sha1->final();
    const std::unique_ptr<Botan::HashFunction> sha256 = Botan::HashFunction::create_or_throw("SHA-256");
    sha256->update(reinterpret_cast<const uint8_t *>(cipherIdentifier.data()), cipherIdentifier.size());
    sha256->update(memberKey.data(), 8);
    const Botan::secure_vector<uint8_t> digest = sha256->final();
    return std::vector<uint8_t>(digest.begin(), digest.begin() + 16);
}

std::string DecryptBackup(const std::string &enciphered, const std::vector<uint8_t> &key)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(enciphered.data());
    const size_t size = enciphered.size();
    if (size < sizeof kMagic + 4 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        throw std::runtime_error("not an enciphered backup");
    const std::unique_ptr<Botan::Cipher_Mode> mode =
        Botan::Cipher_Mode::create_or_throw("SEED/CBC/PKCS7", Botan::DECRYPTION);
    // The key is set once; each piece then only starts the mode again with its own IV.
    mode->set_key(key.data(), key.size());
    Botan::secure_vector<uint8_t> piece;
    size_t at = sizeof kMagic;
    // Each piece: its length, its IV, its cipher text.
    const auto next = [&]() -> bool {
        if (at + 4 > size)
            return false;
        const size_t length = GetLe(bytes + at, 4);
        at += 4;
        // The length counts the IV and the cipher text. PKCS7 always adds padding, so even an
        // empty piece has one cipher block, which makes 32 bytes the least.
        if (length < 2 * kBlockBytes || at + length > size)
            throw std::runtime_error("a piece past the file's end");
        mode->start(bytes + at, kBlockBytes);
        piece.assign(bytes + at + kBlockBytes, bytes + at + length);
        mode->finish(piece);
        at += length;
        return true;
    };
    // The first piece must be the header: 72 plain bytes, padded to 80, with the IV a stored
    // length of 96.
    if (!next() || piece.size() != kHeaderBytes)
        throw std::runtime_error("no header");
    const size_t plainSize = GetLe(piece.data() + kSizeOffset, 4);
    std::string plain;
    plain.reserve(plainSize);
    while (next())
        plain.append(reinterpret_cast<const char *>(piece.data()), piece.size());
    if (plain.size() < plainSize)
        throw std::runtime_error("a backup shorter than its header says");
    // Whatever the pieces hold beyond the header's size is cut off.
    plain.resize(plainSize);
    return plain;
}

std::vector<std::vector<std::string>> DecodeCsvCp949(const std::string &text)
{
    const std::unique_ptr<void, IconvClose> cd(iconv_open("UTF-8", "CP949"));
    if (cd.get() == reinterpret_cast<void *>(-1))
        throw std::runtime_error("no CP949 conversion");
    // Two bytes of code page 949 are three of UTF-8 at most.
    std::string utf8(text.size() * 3 / 2 + 16, '\0');
    char *in = const_cast<char *>(text.data());
    size_t inLeft = text.size();
    char *out = utf8.data();
    size_t outLeft = utf8.size();
    if (iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
        throw std::runtime_error("a backup not of code page 949");
    // iconv counts outLeft down as it writes, so the difference is the length really written.
    utf8.resize(utf8.size() - outLeft);

    return SplitCsv(utf8);
}

} // namespace long_step_floors
