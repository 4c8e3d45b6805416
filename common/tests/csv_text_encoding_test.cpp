// The encoding of an imported comma-separated file: CP949 as the system's
// own files, UTF-8 (with or without a byte-order mark) as this platform's
// tools write them, decided for the whole file.
#include "cp949.h"
#include "csv_text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::string kKorean = "이름,휴대폰\r\n홍길동,010-1234-5678\r\n김철수,\"메모, 줄\"\r\n";

TEST(CsvTextEncoding, EachFileIsReadInTheEncodingItWasWrittenIn)
{
    struct Case {
        const char *what;
        std::string bytes;
        std::optional<CsvTextEncoding> encoding; // none: refused
        std::string text;                        // as UTF-8, when read
    };
    const std::string cp949 = Utf8ToCp949(kKorean);
    const Case cases[] = {
        {"empty", "", CsvTextEncoding::Ascii, ""},
        {"ASCII only", "name,mobile\r\nKim,01012345678\r\n", CsvTextEncoding::Ascii,
         "name,mobile\r\nKim,01012345678\r\n"},
        {"UTF-8 Korean", kKorean, CsvTextEncoding::Utf8, kKorean},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + kKorean, CsvTextEncoding::Utf8, kKorean},
        {"ASCII with a byte-order mark", "\xEF\xBB\xBFname\r\n", CsvTextEncoding::Utf8, "name\r\n"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", CsvTextEncoding::Utf8, ""},
        {"UTF-8 beyond Korean", "\xF0\x9F\x98\x80,caf\xC3\xA9", CsvTextEncoding::Utf8, "\xF0\x9F\x98\x80,caf\xC3\xA9"},
        {"CP949 Korean", cp949, CsvTextEncoding::Cp949, kKorean},
        {"CP949 names", Utf8ToCp949("김철수,이영희,박민수"), CsvTextEncoding::Cp949, "김철수,이영희,박민수"},
        // The one reading the rule gets wrong: a CP949 text whose every
        // syllable is also a UTF-8 character ("채" is C3 A4, "ä").
        {"CP949 that is UTF-8 too", Utf8ToCp949("채"), CsvTextEncoding::Utf8, "\xC3\xA4"},
        {"UTF-8 and CP949 mixed", "홍길동," + Utf8ToCp949("김철수"), std::nullopt, ""},
        {"a byte-order mark before CP949", "\xEF\xBB\xBF" + cp949, std::nullopt, ""},
        {"a byte neither knows", std::string("name,\x80\r\n"), std::nullopt, ""},
        {"a character cut at the end", kKorean + std::string("\xED\x99"), std::nullopt, ""},
    };
    for (const Case &c : cases) {
        const std::optional<CsvFileText> read = DecodeCsvFileText(c.bytes);
        ASSERT_EQ(read.has_value(), c.encoding.has_value()) << c.what;
        if (!read)
            continue;
        EXPECT_EQ(read->encoding, *c.encoding) << c.what;
        EXPECT_EQ(read->strUtf8, c.text) << c.what;
    }
}

// A file read a block at a time is decided and decoded as when it is read
// whole, wherever the blocks cut its characters.
TEST(CsvTextEncoding, PiecesGiveTheWholeFilesDecision)
{
    const std::string cp949 = Utf8ToCp949(kKorean);
    const std::string inputs[] = {
        "",
        "name,mobile\r\n",
        kKorean,
        "\xEF\xBB\xBF" + kKorean,
        "\xEF\xBB\xBF",
        "\xEF\xBB",
        cp949,
        Utf8ToCp949("채"),
        "홍길동," + Utf8ToCp949("김철수"),
        "\xEF\xBB\xBF" + cp949,
        std::string("name,\x80\r\n"),
        kKorean + std::string("\xED\x99"),
        cp949 + std::string("\xB0"),
        "\xF0\x9F\x98\x80,caf\xC3\xA9",
    };
    for (const std::string &bytes : inputs) {
        const std::optional<CsvFileText> whole = DecodeCsvFileText(bytes);
        for (size_t piece : {1, 2, 3, 5, 64}) {
            CsvTextEncodingScan scan;
            Cp949StreamDecoder decoder;
            std::string decoded;
            bool bDecoded = true;
            for (size_t at = 0; at < bytes.size(); at += piece) {
                scan.Feed(std::string_view(bytes).substr(at, piece));
                bDecoded = bDecoded && decoder.Feed(std::string_view(bytes).substr(at, piece), decoded);
            }
            const std::optional<CsvTextEncoding> encoding = scan.Finish();
            ASSERT_EQ(encoding.has_value(), whole.has_value()) << bytes << " in pieces of " << piece;
            if (whole) {
                EXPECT_EQ(*encoding, whole->encoding) << bytes << " in pieces of " << piece;
            }
            const std::optional<std::string> utf8 = Cp949ToUtf8(bytes);
            ASSERT_EQ(bDecoded && decoder.Finish(), utf8.has_value()) << bytes << " in pieces of " << piece;
            if (utf8) {
                EXPECT_EQ(decoded, *utf8) << bytes << " in pieces of " << piece;
            }
        }
    }
}

TEST(CsvTextEncoding, OnlyWellFormedUtf8IsUtf8)
{
    struct Case {
        const char *what;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "abc", true},
        {"two, three and four bytes", "\xC3\xA9\xED\x99\x8D\xF0\x9F\x98\x80", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"past the last code point", "\xF4\x90\x80\x80", false},
        {"an overlong slash", "\xC0\xAF", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", false},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"a lone continuation byte", "\x80", false},
        {"a lead without its continuation", "\xE2\x82", false},
        {"a lead followed by ASCII", "\xC3(", false},
        {"F5 and above", "\xF5\x80\x80\x80", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
        // A byte at a time, as a file read in blocks may cut it.
        Utf8Check check;
        for (const char b : c.bytes)
            check.Feed(std::string_view(&b, 1));
        EXPECT_EQ(check.Valid(), c.valid) << c.what << ", a byte at a time";
    }
}

} // namespace
