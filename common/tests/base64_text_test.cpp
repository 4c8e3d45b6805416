/*
 * Checks the Base64 encoder and both decoders, the copying one and the in-place one, against each
 * other and against fixed texts. Each input goes through both decoders, so they must agree on what
 * they accept.
 */
#include "base64_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Text, EveryLengthRoundTrips)
{
    std::vector<uint8_t> bytes;
    for (int n = 0; n < 300; ++n) {
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        const auto back = Base64Decode(text);
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, bytes);
        std::string inPlace = text;
        ASSERT_TRUE(Base64DecodeInPlace(inPlace)) << n;
        EXPECT_EQ(inPlace, std::string(bytes.begin(), bytes.end())) << n;
        // The buffer grows after the checks, so lengths 0 to 299 are tried, with all three padding
        // forms. 37 is odd, so the first 256 bytes are all different.
        bytes.push_back(static_cast<uint8_t>(n * 37 + 11));
    }
    EXPECT_EQ(Base64Encode(std::vector<uint8_t>{'M', 'a', 'n'}), "TWFu");
    EXPECT_EQ(Base64Encode(std::vector<uint8_t>{'M'}), "TQ==");
}

TEST(Base64Text, TextsOutsideTheAlphabetOrFormAreRefused)
{
    struct Case {
        const char *name;
        const char *text;
    };
    // "TR==" differs from the valid "TQ==" only in bits that padding discards: Q is 16 (010000), R
    // is 17 (010001), and the last four must be zero.
    const Case cases[] = {
        {"character outside the alphabet", "TW*u"},
        {"URL-safe alphabet", "TW-_"},
        {"white space", "TWFu TWFu"},
        {"line break", "TWFu\nTWFu"},
        {"length not a multiple of four", "TWF"},
        {"padding inside", "TQ==TWFu"},
        {"padding in the third place only", "TW=u"},
        {"three padding characters", "T==="},
        {"padding bits not zero", "TR=="},
        {"non-ASCII byte", "TWF\xC3"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(Base64Decode(c.text).has_value()) << c.name;
        std::string inPlace = c.text;
        EXPECT_FALSE(Base64DecodeInPlace(inPlace)) << c.name;
        EXPECT_TRUE(inPlace.empty()) << c.name;
    }
    EXPECT_TRUE(Base64Decode("").has_value());
}

} // namespace
