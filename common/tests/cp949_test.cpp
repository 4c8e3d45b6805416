// The decoder of CP949 text reads every byte and every pair of bytes as
// iconv does, whatever pieces the text comes in.
#include "cp949.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

namespace {

// iconv's own reading of the bytes: the UTF-8, or nullopt where it refuses
// them or they end inside a character.
std::optional<std::string> IconvReading(std::string_view bytes)
{
    const iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(bytes.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    char *o = out.data();
    size_t oLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - oLeft);
    return out;
}

std::optional<std::string> Decoded(std::string_view bytes, size_t nPiece)
{
    Cp949StreamDecoder decoder;
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += nPiece)
        if (!decoder.Feed(bytes.substr(at, nPiece), out))
            return std::nullopt;
    if (!decoder.Finish())
        return std::nullopt;
    return out;
}

} // namespace

// Every byte alone and every byte after every other: the characters,
// the refusals and the lead bytes left without their trail are iconv's.
TEST(Cp949Decoding, EveryByteAndPairReadsAsIconvReadsIt)
{
    int nPairsRead = 0;
    for (int first = 0; first < 0x100; ++first) {
        const std::string lone(1, static_cast<char>(first));
        ASSERT_EQ(Decoded(lone, 1), IconvReading(lone)) << "byte " << first;
        for (int second = 0; second < 0x100; ++second) {
            const std::string pair = {static_cast<char>(first), static_cast<char>(second)};
            const std::optional<std::string> expected = IconvReading(pair);
            for (size_t nPiece : {1, 2})
                ASSERT_EQ(Decoded(pair, nPiece), expected) << "bytes " << first << ", " << second;
            nPairsRead += expected.has_value();
        }
    }
    // ASCII pairs and the code page's double-byte characters at least.
    EXPECT_GT(nPairsRead, 0x80 * 0x80 + 17000);
}

// A text of Korean, ASCII and the rarer characters, cut anywhere, and a
// refused byte in its middle.
TEST(Cp949Decoding, ATextReadsTheSameInAnyPieces)
{
    const std::string text = Utf8ToCp949("홍길동,010-1234-5678,\"똠방각하\r\n쀍\",★㈜①ⅰ,漢字,끝");
    ASSERT_EQ(Cp949ToUtf8(text), IconvReading(text));
    ASSERT_TRUE(IconvReading(text).has_value());
    const std::string refused = text.substr(0, 10) + "\xFF" + text.substr(10);
    for (size_t nPiece : {1, 2, 3, 7, 4096}) {
        EXPECT_EQ(Decoded(text, nPiece), IconvReading(text)) << "pieces of " << nPiece;
        EXPECT_EQ(Decoded(refused, nPiece), std::nullopt) << "pieces of " << nPiece;
        EXPECT_EQ(Decoded(text.substr(0, text.size() - 1), nPiece), std::nullopt) << "cut, pieces of " << nPiece;
    }
}
