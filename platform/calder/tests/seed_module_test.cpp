// The program's SEED calls (SeedOnFirstUse.h) through the module give what
// calder itself gives: each side reads what the other wrote.
#include "Calder.h"
#include "SeedOnFirstUse.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Fills the key with consecutive byte values, wrapping past 255: KeyOf(7) starts 7, 8, 9. Keys
// made from different first values therefore differ at each position.
SeedKey KeyOf(uint8_t first)
{
    SeedKey key;
    for (size_t i = 0; i < key.bytes.size(); ++i)
        key.bytes[i] = static_cast<uint8_t>(first + i);
    return key;
}

constexpr std::array<uint8_t, kIdentifierKeyBytes> kPieceKey = {1, 2, 3, 4, 5, 6, 7, 8};

std::vector<uint8_t> Bytes(const std::string &text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Each text is enciphered on one side and deciphered on the other, in both directions. A round
// trip within one side would still pass if the two encodings had drifted apart.
TEST(SeedModule, TextsTravelBothWaysBetweenTheModuleAndCalder)
{
    const SeedKey key = KeyOf(7);
    // The lengths sit on the edges: nothing, one byte, multi-byte characters, exactly one 16-byte
    // SEED block, and the longest text accepted. One byte more than that is refused with
    // kCalderErrTooLong in the next test.
    const std::string texts[] = {"", "a", "비밀번호!23", std::string(16, 'x'), std::string(kSeedStrMaxPlainBytes, 'z')};
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        std::string encoded;
        ASSERT_EQ(seed_module::EncryptStr(key, text, encoded), kCalderOk);
        std::string plain;
        EXPECT_EQ(SeedDecryptStr(key, encoded, plain), kCalderOk);
        EXPECT_EQ(plain, text);

        ASSERT_EQ(SeedEncryptStr(key, text, encoded), kCalderOk);
        EXPECT_EQ(seed_module::DecryptStr(key, encoded, plain), kCalderOk);
        EXPECT_EQ(plain, text);
    }
}

TEST(SeedModule, RefusesWhatCalderRefuses)
{
    const SeedKey key = KeyOf(7);
    std::string encoded;
    ASSERT_EQ(SeedEncryptStr(key, "secret", encoded), kCalderOk);
    struct Case {
        const char *name;
        SeedKey key;
        std::string encoded;
    };
    // Each case fails at a different stage. Eight Base64 characters carry only 6 bytes, less than
    // one SEED block, so the shortened text cannot hold a whole one.
    const Case cases[] = {
        {"not Base64", key, "%%%"},
        {"cut short", key, encoded.substr(0, 8)},
        {"another key", KeyOf(99), encoded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Another key fails on the padding but for one IV in 256: whatever
        // calder answers, the module answers the same.
        std::string calderPlain;
        const int expected = SeedDecryptStr(c.key, c.encoded, calderPlain);
        // Starts out different from calderPlain, so a module that fails without touching its
        // output is caught by the comparison below.
        std::string plain = "stale";
        EXPECT_EQ(seed_module::DecryptStr(c.key, c.encoded, plain), expected);
        EXPECT_EQ(plain, calderPlain);
    }
    EXPECT_EQ(seed_module::EncryptStr(key, std::string(kSeedStrMaxPlainBytes + 1, 'z'), encoded), kCalderErrTooLong);
    // encoded still held the ciphertext of "secret" before this call, so being empty shows that
    // the refusal cleared it.
    EXPECT_TRUE(encoded.empty());
}

TEST(SeedModule, TheInstallKeyItMakesIsTheOneCalderReads)
{
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The test does not create the "keys" folder, so the module's call has to make it before it
    // can store the key.
    const std::string path = (folder.Path() / "keys" / "install.key").string();
    SeedKey made;
    ASSERT_EQ(seed_module::LoadOrCreateInstallKey(path, made), kCalderOk);
    SeedKey read;
    ASSERT_EQ(LoadOrCreateInstallKey(path, read), kCalderOk);
    EXPECT_EQ(read.bytes, made.bytes);
    // Equal keys would prove little if both calls had left the default value in place.
    EXPECT_NE(made.bytes, SeedKey{}.bytes);
}

TEST(SeedModule, FilePiecesTravelBothWaysBetweenTheModuleAndCalder)
{
    const std::string pieces[] = {std::string(72, 'h'), "", std::string(4096, 'p'), "끝"};
    // One encryptor serves all the pieces, while each decryption gets only the identifier, the key
    // and that piece. A piece that depended on the ones before it would fail from the second round
    // on.
    seed_module::PieceEncryptor encryptor(kDefaultCipherIdentifier, kPieceKey);
    for (const std::string &piece : pieces) {
        SCOPED_TRACE(piece.size());
        std::vector<uint8_t> cipher;
        ASSERT_EQ(encryptor.Encrypt(Bytes(piece), cipher), kCalderOk);
        std::vector<uint8_t> plain;
        EXPECT_EQ(SeedDecrypt_byIdentifier(kDefaultCipherIdentifier, kPieceKey, cipher, plain), kCalderOk);
        EXPECT_EQ(plain, Bytes(piece));

        ASSERT_EQ(SeedEncrypt_byIdentifier(kDefaultCipherIdentifier, kPieceKey, Bytes(piece), cipher), kCalderOk);
        EXPECT_EQ(seed_module::Decrypt_byIdentifier(kDefaultCipherIdentifier, kPieceKey, cipher, plain), kCalderOk);
        EXPECT_EQ(plain, Bytes(piece));
    }
}

TEST(SeedModule, APieceEncryptorWithABadIdentifierRefusesEveryPiece)
{
    seed_module::PieceEncryptor encryptor("too short", kPieceKey);
    // The second round shows that the encryptor keeps refusing after its first error; the byte
    // placed in cipher shows that each refusal empties the output.
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> cipher = {1};
        EXPECT_EQ(encryptor.Encrypt(Bytes("piece"), cipher), kCalderErrBadIdentifier);
        EXPECT_TRUE(cipher.empty());
    }
    std::vector<uint8_t> plain;
    // 32 bytes are two whole SEED blocks, so the length gives no reason for refusal and the
    // identifier must be the cause.
    EXPECT_EQ(seed_module::Decrypt_byIdentifier("too short", kPieceKey, Bytes(std::string(32, 'c')), plain),
              kCalderErrBadIdentifier);
}

TEST(SeedModule, Sha1MatchesTheStandardVectors)
{
    struct Case {
        std::string input;
        std::array<uint8_t, kSeedModuleSha1Bytes> digest;
    };
    const Case cases[] = {
        {"", {0xda, 0x39, 0xa3, 0xee, 0x5e, 0x6b, 0x4b, 0x0d, 0x32, 0x55,
              0xbf, 0xef, 0x95, 0x60, 0x18, 0x90, 0xaf, 0xd8, 0x07, 0x09}},
        {"abc", {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                 0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        std::array<uint8_t, kSeedModuleSha1Bytes> digest{};
        ASSERT_EQ(seed_module::Sha1(Bytes(c.input), digest), kCalderOk);
        EXPECT_EQ(digest, c.digest);
    }
}

} // namespace
