/*
 * Tests the SEED functions with known vectors, with Botan used directly, with round trips, with
 * damaged input and with key files on disk. The block cipher is checked alone first, then texts,
 * pieces under the identifier, and the install key file. Where damaged input must fail in one
 * particular way, the IV comes from FixedIvSource, so that the enciphered bytes repeat from run to
 * run. Many output variables start with leftovers in them, to show that the functions replace or
 * clear what was there. Each InstallKeyTest case works in a temporary folder of its own.
 */
#include "Calder.h"

#include <botan/base64.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/hmac_drbg.h>
#include <botan/mac.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// unlock copies Botan's secure_vector into a plain vector, the type the tests compare.
std::vector<uint8_t> Hex(const std::string &text)
{
    return Botan::unlock(Botan::hex_decode_locked(text));
}

// An IV source that gives the same bytes on every run, so cases that depend
// on the IV (a wrong key that must hit bad padding) never flake.
std::unique_ptr<Botan::RandomNumberGenerator> FixedIvSource(uint8_t seed)
{
    auto rng = std::make_unique<Botan::HMAC_DRBG>(Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)"));
    const std::vector<uint8_t> seedBytes(32, seed);
    // The DRBG is given no other entropy source, so its output depends on these 32 bytes alone.
    // Two sources made with the same seed give the same IVs in the same order.
    rng->initialize_with(seedBytes.data(), seedBytes.size());
    return rng;
}

// Sixteen bytes counting up from first: KeyOf(0x10) runs from 0x10 to 0x1F. KeyOf(0x11) differs
// from it in every byte.
SeedKey KeyOf(uint8_t first)
{
    SeedKey key;
    for (size_t i = 0; i < key.bytes.size(); ++i)
        key.bytes[i] = static_cast<uint8_t>(first + i);
    return key;
}

// The expected length of IV plus padded text, worked out apart from the code under test. 15 bytes
// pad to one block and give 32; 16 bytes need a second block and give 48.
size_t PieceBytesFor(size_t plainBytes)
{
    return kSeedBlockBytes + (plainBytes / kSeedBlockBytes + 1) * kSeedBlockBytes;
}

// The values run 3, 10, 17 and so on modulo 256, and repeat only after 256 bytes, so a block lost
// or moved within such a stretch shows in a comparison.
std::vector<uint8_t> Bytes(size_t n)
{
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(i * 7 + 3);
    return out;
}

// ---- the cipher itself ----------------------------------------------------

TEST(SeedBlockCipher, MatchesTheRfc4269Vectors)
{
    struct Case {
        const char *key;
        const char *plain;
        const char *cipher;
    };
    const Case cases[] = {
        {"00000000000000000000000000000000", "000102030405060708090A0B0C0D0E0F", "5EBAC6E0054E166819AFF1CC6D346CDB"},
        {"000102030405060708090A0B0C0D0E0F", "00000000000000000000000000000000", "C11F22F20140505084483597E4370F43"},
        {"4706480851E61BE85D74BFB3FD956185", "83A2F8A288641FB9A4E9A5CC2F131C7D", "EE54D13EBCAE706D226BC3142CD40D4A"},
        {"28DBC3BC49FFD87DCFA509B11D422BE7", "B41E6BE2EBA84A148E2EED84593C5EC7", "9B9B7BFCD1813CB95D0B3618F40F5122"},
    };
    // One cipher object takes all the keys in turn, so a key schedule left over from the vector
    // before would fail the test too.
    auto seed = Botan::BlockCipher::create_or_throw("SEED");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        seed->set_key(Hex(c.key));
        std::vector<uint8_t> block = Hex(c.plain);
        seed->encrypt(block);
        EXPECT_EQ(block, Hex(c.cipher));
        // Works in place on the block just enciphered, so each vector checks both directions.
        seed->decrypt(block);
        EXPECT_EQ(block, Hex(c.plain));
    }
}

// ---- texts ------------------------------------------------------------------

TEST(SeedStr, RoundTripsTextsUpToTheLimit)
{
    const std::string texts[] = {
        "",
        "a",
        "비밀번호!23",        // Korean UTF-8
        std::string(15, 'x'), // one short of a block
        std::string(16, 'x'), // a whole block: padding adds a block
        std::string(17, 'x'),
        std::string(32, 'x'),
        std::string(kSeedStrMaxPlainBytes, 'z'),
        std::string("pass\0word", 9), // the cipher does not stop at a zero byte
    };
    const SeedKey key = KeyOf(0x40);
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.size());
        std::string encoded;
        ASSERT_EQ(SeedEncryptStr(key, text, encoded), kCalderOk);
        // The Base64 length of the whole piece. The empty text still makes 32 bytes, IV and one
        // block of padding, and so (32 + 2) / 3 * 4 = 44 characters.
        EXPECT_EQ(encoded.size(), (PieceBytesFor(text.size()) + 2) / 3 * 4);
        // Filled beforehand so that a function that only appended to its output would be caught,
        // also for the empty text.
        std::string decoded = "left over";
        ASSERT_EQ(SeedDecryptStr(key, encoded, decoded), kCalderOk);
        EXPECT_EQ(decoded, text);
    }
}

TEST(SeedStr, RefusesATextOverTheLimit)
{
    std::string encoded = "left over";
    // 100 bytes, one over the limit. The length is checked before the cipher is used, so the key
    // plays no part.
    EXPECT_EQ(SeedEncryptStr(KeyOf(1), std::string(kSeedStrMaxPlainBytes + 1, 'z'), encoded), kCalderErrTooLong);
    EXPECT_TRUE(encoded.empty());
}

TEST(SeedStr, TheSameTextEnciphersDifferentlyEachTime)
{
    const SeedKey key = KeyOf(7);
    std::string first, second;
    ASSERT_EQ(SeedEncryptStr(key, "same password", first), kCalderOk);
    ASSERT_EQ(SeedEncryptStr(key, "same password", second), kCalderOk);
    // Key and text are the same, so only the random IV can make the two differ. Two equal 16-byte
    // IVs are too unlikely to matter.
    EXPECT_NE(first, second);
}

TEST(SeedStr, BadInputFailsCleanly)
{
    const SeedKey key = KeyOf(0x10);
    auto ivSource = FixedIvSource(1);
    std::string good;
    ASSERT_EQ(SeedEncryptStr(key, "a saved password", good, *ivSource), kCalderOk);
    // The text is 16 characters, a whole block, so padding adds a second one. The 48 bytes divide
    // by 3, so the Base64 has no '=' and its last character carries bits of the last cipher byte.
    ASSERT_EQ(good.size(), 64u); // 16 IV + 32 cipher bytes

    std::string lastBlockChanged = good;
    lastBlockChanged[63] = lastBlockChanged[63] == 'A' ? 'B' : 'A'; // the last cipher byte
    const std::vector<uint8_t> piece = Botan::unlock(Botan::base64_decode(good));
    const std::string onlyTheIv = Botan::base64_encode(piece.data(), kSeedBlockBytes);
    // IV and first cipher block: 32 bytes, enough to pass the length check. That block deciphers
    // to the text itself, whose last byte 'd' (100) is not a padding length from 1 to 16, so this
    // fails whatever the IV.
    const std::string oneBlockShort = Botan::base64_encode(piece.data(), piece.size() - kSeedBlockBytes);

    struct Case {
        const char *name;
        SeedKey key;
        std::string encoded;
        int expected;
    };
    // 44 characters decode to 33 bytes, which is not whole blocks, and 400 characters exceed the
    // limit of 172 and are refused before decoding. The wrong key and the changed last block need
    // the fixed IV: with a random one their garbage would now and then end in valid padding.
    const Case cases[] = {
        {"wrong key", KeyOf(0x11), good, kCalderErrDecipher},
        {"last block changed", key, lastBlockChanged, kCalderErrDecipher},
        {"empty", key, "", kCalderErrBadInput},
        {"not Base64", key, "@@@@" + good.substr(4), kCalderErrBadInput},
        {"white space inside", key, good.substr(0, 20) + " " + good.substr(20), kCalderErrBadInput},
        {"only the IV", key, onlyTheIv, kCalderErrBadInput},
        {"cut inside a block", key, good.substr(0, 44), kCalderErrBadInput},
        {"last block cut off", key, oneBlockShort, kCalderErrDecipher},
        {"over the longest piece", key, std::string(400, 'A'), kCalderErrTooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string plain = "left over";
        EXPECT_EQ(SeedDecryptStr(c.key, c.encoded, plain), c.expected);
        EXPECT_TRUE(plain.empty());
    }
}

// ---- pieces under the identifier --------------------------------------------

const std::array<uint8_t, kIdentifierKeyBytes> kCryptKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

TEST(SeedByIdentifier, RoundTripsPiecesOfEverySize)
{
    // 72: the header; 4096: a whole block of the file.
    for (const size_t n :
         {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{72}, size_t{4095}, size_t{4096}}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> plain = Bytes(n);
        std::vector<uint8_t> piece;
        ASSERT_EQ(SeedEncrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, plain, piece), kCalderOk);
        // For 72 bytes this is 5 blocks and the IV, 96 bytes; for 4096 it is 257 blocks and the
        // IV, 4128 bytes.
        EXPECT_EQ(piece.size(), PieceBytesFor(n));
        std::vector<uint8_t> back = {1, 2, 3};
        ASSERT_EQ(SeedDecrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, piece, back), kCalderOk);
        EXPECT_EQ(back, plain);
    }
}

// Backups written by one build must stay readable by the next, so the piece
// format is pinned here with Botan alone: key = first 16 bytes of
// SHA-256(identifier || key bytes), then IV, then SEED/CBC/PKCS7.
TEST(SeedByIdentifier, PieceIsIvThenCbcUnderTheDerivedKey)
{
    const std::vector<uint8_t> plain = Bytes(72);
    std::vector<uint8_t> piece;
    ASSERT_EQ(SeedEncrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, plain, piece), kCalderOk);

    // Does by hand what DeriveKey and the deciphering do. A change made alike to both directions
    // would pass the round trips above, but it fails here.
    auto sha = Botan::HashFunction::create_or_throw("SHA-256");
    sha->update(std::string(kDefaultCipherIdentifier));
    sha->update(kCryptKey.data(), kCryptKey.size());
    const auto digest = sha->final();

    auto cbc = Botan::Cipher_Mode::create_or_throw("SEED/CBC/PKCS7", Botan::DECRYPTION);
    // Only the first 16 of the digest's 32 bytes are the key.
    cbc->set_key(digest.data(), 16);
    cbc->start(piece.data(), 16);
    Botan::secure_vector<uint8_t> body(piece.begin() + 16, piece.end());
    cbc->finish(body);
    EXPECT_EQ(Botan::unlock(body), plain);
}

TEST(SeedByIdentifier, TheSamePieceEnciphersDifferentlyEachTime)
{
    const std::vector<uint8_t> plain = Bytes(72);
    std::vector<uint8_t> first, second;
    ASSERT_EQ(SeedEncrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, plain, first), kCalderOk);
    ASSERT_EQ(SeedEncrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, plain, second), kCalderOk);
    EXPECT_NE(first, second);
}

TEST(SeedByIdentifier, BadInputFailsCleanly)
{
    auto ivSource = FixedIvSource(2);
    std::vector<uint8_t> good;
    ASSERT_EQ(SeedEncrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, Bytes(72), good, *ivSource), kCalderOk);
    // 72 bytes pad to 80, and the IV makes 96. The index used below counts on this layout.
    ASSERT_EQ(good.size(), 96u);

    std::vector<uint8_t> lastBlockChanged = good;
    // Index 96 - 20 = 76 is byte 12 of the cipher block before the last. CBC XORs it into byte 12
    // of the last plain block, which holds 8 data bytes and then 8 padding bytes of value 8. One 8
    // becomes 9, so the padding fails whatever the IV.
    lastBlockChanged[good.size() - 20] ^= 0x01; // feeds the padding of the last block
    std::array<uint8_t, kIdentifierKeyBytes> otherKey = kCryptKey;
    // One changed bit is enough, as the key bytes go through SHA-256 and the derived key comes out
    // different.
    otherKey[7] ^= 0x80;
    std::string otherIdentifier(kDefaultCipherIdentifier);
    // Both replacements are printable, so the identifier stays valid and the case gets as far as
    // the cipher.
    otherIdentifier[0] = otherIdentifier[0] == 'A' ? 'B' : 'A';

    struct Case {
        const char *name;
        std::string identifier;
        std::array<uint8_t, kIdentifierKeyBytes> key;
        std::vector<uint8_t> piece;
        int expected;
    };
    const std::string id(kDefaultCipherIdentifier);
    // The last two rows carry an undamaged piece, so only the identifier can be at fault. One has
    // 25 characters; the other still has 26, so the length check passes it and the tab has to be
    // caught by the range check. The other key and other identifier rows need the fixed IV to hit
    // bad padding on every run.
    const Case cases[] = {
        {"other key bytes", id, otherKey, good, kCalderErrDecipher},
        {"other identifier", otherIdentifier, kCryptKey, good, kCalderErrDecipher},
        {"last block changed", id, kCryptKey, lastBlockChanged, kCalderErrDecipher},
        {"empty", id, kCryptKey, {}, kCalderErrBadInput},
        {"only the IV", id, kCryptKey, {good.begin(), good.begin() + 16}, kCalderErrBadInput},
        {"cut inside a block", id, kCryptKey, {good.begin(), good.end() - 5}, kCalderErrBadInput},
        {"identifier too short", id.substr(1), kCryptKey, good, kCalderErrBadIdentifier},
        {"identifier not printable", id.substr(1) + "\t", kCryptKey, good, kCalderErrBadIdentifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Holds leftovers so that the check for an empty out proves that the function cleared it.
        std::vector<uint8_t> out = {9, 9};
        EXPECT_EQ(SeedDecrypt_byIdentifier(c.identifier, c.key, c.piece, out), c.expected);
        EXPECT_TRUE(out.empty());
    }
}

TEST(SeedByIdentifier, EncipheringRefusesABadIdentifier)
{
    std::vector<uint8_t> out = {9};
    EXPECT_EQ(SeedEncrypt_byIdentifier("too short", kCryptKey, Bytes(4), out), kCalderErrBadIdentifier);
    EXPECT_TRUE(out.empty());
}

// One encryptor serves every piece of a file: each piece must be exactly what
// a call of its own makes with the same IV, whatever the piece before it was.
TEST(SeedPieceEncryptor, EachPieceIsTheOneACallOfItsOwnMakes)
{
    SeedPieceEncryptor encryptor(kDefaultCipherIdentifier, kCryptKey);
    // Both sources start from the same seed, and each side draws one 16-byte IV per piece. They
    // stay in step as long as both encipher the same pieces in the same order.
    auto shared = FixedIvSource(5);
    auto single = FixedIvSource(5);
    // Longer, then shorter, then empty, then whole blocks again.
    for (const size_t n : {size_t{4096}, size_t{72}, size_t{1}, size_t{0}, size_t{4095}, size_t{16}, size_t{4096}}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> plain = Bytes(n);
        std::vector<uint8_t> piece = {7}, expected;
        ASSERT_EQ(encryptor.Encrypt(plain, piece, *shared), kCalderOk);
        ASSERT_EQ(SeedEncrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, plain, expected, *single), kCalderOk);
        // The encryptor keeps its cipher and buffer between pieces, so bytes or chaining state
        // left from the piece before would show up as a difference here.
        EXPECT_EQ(piece, expected);
        std::vector<uint8_t> back;
        ASSERT_EQ(SeedDecrypt_byIdentifier(kDefaultCipherIdentifier, kCryptKey, piece, back), kCalderOk);
        EXPECT_EQ(back, plain);
    }
}

TEST(SeedPieceEncryptor, EveryPieceDrawsAFreshIv)
{
    SeedPieceEncryptor encryptor(kDefaultCipherIdentifier, kCryptKey);
    const std::vector<uint8_t> plain = Bytes(72);
    std::vector<uint8_t> first, second;
    ASSERT_EQ(encryptor.Encrypt(plain, first), kCalderOk);
    ASSERT_EQ(encryptor.Encrypt(plain, second), kCalderOk);
    // Compares only the first 16 bytes, the IV. A difference further on would not prove that the
    // IV itself was new.
    EXPECT_NE(std::vector<uint8_t>(first.begin(), first.begin() + 16),
              std::vector<uint8_t>(second.begin(), second.begin() + 16));
}

// The constructor cannot return a code, so it keeps the one from the key derivation. The second
// round shows that the code is still given after it has been reported once.
TEST(SeedPieceEncryptor, RefusesABadIdentifierOnEveryPiece)
{
    SeedPieceEncryptor encryptor("too short", kCryptKey);
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> out = {9};
        EXPECT_EQ(encryptor.Encrypt(Bytes(4), out), kCalderErrBadIdentifier);
        EXPECT_TRUE(out.empty());
    }
}

TEST(CipherIdentifier, OnlyTwentySixPrintableAsciiCharactersAreValid)
{
    struct Case {
        std::string identifier;
        bool valid;
    };
    // Space and '~' are the two ends of the allowed range, and 0x7F lies just past it. The last
    // two rows are 26 bytes long, so only the range check can refuse them. 0xEA and 0xB0 are
    // negative where char is signed and above 0x7E where it is not, so they are refused either
    // way.
    const Case cases[] = {
        {std::string(kDefaultCipherIdentifier), true},
        {std::string(26, ' '), true},
        {std::string(26, '~'), true},
        {std::string(25, 'a'), false},
        {std::string(27, 'a'), false},
        {std::string(25, 'a') + "\x7F", false},
        {std::string(24, 'a') + "\xEA\xB0", false}, // not ASCII
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidCipherIdentifier(c.identifier), c.valid) << c.identifier;
}

// ---- the install key file ---------------------------------------------------

class InstallKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "calder_test.XXXXXX").string();
        // mkdtemp writes the real name over the six X's, so pattern has to be writable and is the
        // folder's name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static mode_t ModeOf(const fs::path &path)
    {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        // Keeps the permission bits, with setuid, setgid and sticky, and drops the file type that
        // st_mode also holds.
        return st.st_mode & 07777;
    }
    static std::vector<char> Contents(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Set by SetUp once the folder exists; TearDown removes it with all that the test put in it.
    fs::path m_folder;
};

TEST_F(InstallKeyTest, IsCreatedPrivateAndThenReused)
{
    const fs::path folder = m_folder / "HV Halvick" / "keys"; // two levels missing
    const fs::path path = folder / "install.key";

    SeedKey first;
    ASSERT_EQ(LoadOrCreateInstallKey(path.string(), first), kCalderOk);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    // The upper of the two missing folders has to be private as well, not only the one that holds
    // the file.
    EXPECT_EQ(ModeOf(m_folder / "HV Halvick"), 0700u);
    EXPECT_EQ(fs::file_size(path), kSeedKeyBytes);
    const std::vector<char> onDisk = Contents(path);
    // The cast matters where char is signed: a byte 0x80 would be read as -128 and never equal the
    // 128 in the key.
    EXPECT_TRUE(std::equal(onDisk.begin(), onDisk.end(), first.bytes.begin(), first.bytes.end(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
    EXPECT_NE(first.bytes, SeedKey{}.bytes);
    // The one entry is install.key itself, so the temporary file it was written through is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file may be left behind";

    SeedKey second;
    // The file is there now, so this call takes the path that only reads.
    ASSERT_EQ(LoadOrCreateInstallKey(path.string(), second), kCalderOk);
    EXPECT_EQ(second.bytes, first.bytes);

    // And the key does what it is for.
    std::string encoded, decoded;
    ASSERT_EQ(SeedEncryptStr(first, "pw", encoded), kCalderOk);
    // Enciphered under the key as created and deciphered under the key as read back, so the two
    // must agree in use too.
    ASSERT_EQ(SeedDecryptStr(second, encoded, decoded), kCalderOk);
    EXPECT_EQ(decoded, "pw");
}

TEST_F(InstallKeyTest, TwoInstallsGetDifferentKeys)
{
    SeedKey a, b;
    // Each path is missing at first, so each call makes a key of its own, even with both files in
    // one folder.
    ASSERT_EQ(LoadOrCreateInstallKey((m_folder / "a.key").string(), a), kCalderOk);
    ASSERT_EQ(LoadOrCreateInstallKey((m_folder / "b.key").string(), b), kCalderOk);
    EXPECT_NE(a.bytes, b.bytes);
}

TEST_F(InstallKeyTest, AFileOfTheWrongSizeIsAnErrorAndIsKept)
{
    // Empty, one byte short, one byte over and far too long.
    for (const size_t size : {size_t{0}, kSeedKeyBytes - 1, kSeedKeyBytes + 1, size_t{64}}) {
        SCOPED_TRACE(size);
        const fs::path path = m_folder / ("key" + std::to_string(size));
        const std::vector<char> written(size, 'k');
        std::ofstream(path, std::ios::binary).write(written.data(), static_cast<std::streamsize>(size));
        // Starts with other bytes, so that the check below shows the key being reset on failure.
        SeedKey key = KeyOf(1);
        EXPECT_EQ(LoadOrCreateInstallKey(path.string(), key), kCalderErrKeyFileSize);
        EXPECT_EQ(key.bytes, SeedKey{}.bytes) << "no half-loaded key";
        // Only a missing file leads to CreateKeyFile, so a file of the wrong size must still hold
        // what was written to it.
        EXPECT_EQ(Contents(path), written);
    }
}

TEST_F(InstallKeyTest, UnusablePathsAreErrors)
{
    const fs::path aFile = m_folder / "plain file";
    std::ofstream(aFile) << "x";
    fs::create_directory(m_folder / "a folder");
    // The folder can be opened for reading but is not a regular file. The path below a plain file
    // fails with ENOTDIR and not ENOENT, so it does not count as missing and no key is made.
    for (const fs::path &path : {m_folder / "a folder", aFile / "install.key"}) {
        SCOPED_TRACE(path);
        SeedKey key;
        EXPECT_EQ(LoadOrCreateInstallKey(path.string(), key), kCalderErrKeyFileIo);
    }
}

} // namespace
