#include "text_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatPhoneNumber, FollowsTheAreaCodeAndLengthRules)
{
    struct Case {
        std::string number;
        std::string expected;
    };
    const Case cases[] = {
        {"0212345678", "02-1234-5678"},
        {"021234567", "02-123-4567"},
        {"01012345678", "010-1234-5678"},
        {"0311234567", "031-123-4567"},
        {"0701234567", "070-123-4567"},
        {"02123456789", "02-12345-6789"},    // 11 bytes: middle takes what the last four leave
        {"02123456", "02-12-3456"},          // 8 bytes with Seoul's code
        {"03112345", "031-1-2345"},          // 8 bytes with a three-byte code
        {"050712345678", "050-7123-45678"},  // 12 bytes: four after the code, the rest last
        {"021234567890", "02-1234-567890"},
        {"0212345", "02-12345"},
        {"0212", "02-12"},
        {"0312", "031-2"},
        {"02", "02"},
        {"010", "010"},
        {"", ""},
        {"12345678", "1234-5678"},
        {"12345", "1234-5"},
        {"1588", "1588"},
        {"114", "114"},
        {"0012345678", "0012-345678"},  // "00" is no area code
        {"발신번호 표시 제한된 전화", "발신번호 표시 제한된 전화"},
        {"전화번호 정보를 불러오지 못했습니다.", "전화번호 정보를 불러오지 못했습니다."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPhoneNumber(c.number), c.expected) << "number: " << c.number;
}

TEST(GetDigitsOnly, KeepsOnlyTheDigitsInOrder)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"02-1234-5678", "0212345678"},
        {"(02) 1234 5678", "0212345678"},
        {"+82 10-1234-5678", "821012345678"},
        {"사무실 031-123-4567 내선 12", "031123456712"},
        {"번호 없음", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDigitsOnly(c.text), c.expected) << "text: " << c.text;
}

TEST(DigitsNumber, ReadsTheDigitsAloneAndStopsAtTheLargestValue)
{
    struct Case {
        std::string text;
        int64_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"없음", 0},
        {"12", 12},
        {"-1", 1}, // a minus sign is no digit
        {" -20 px", 20},
        {"1,234", 1234},
        {"3-4", 34},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitsNumber(c.text), c.expected) << "text: " << c.text;
}

TEST(GetValidPhonePriority, PrefersTheChosenNumberWhenItIsThere)
{
    struct Case {
        int preferred;
        std::string mobile, office, home, fax;
        int expected;
    };
    const Case cases[] = {
        {1, "01012345678", "0212345678", "0311234567", "0223456789", 1},
        {3, "01012345678", "0212345678", "0311234567", "0223456789", 3},
        {4, "01012345678", "", "", "0223456789", 4},
        {2, "01012345678", "", "0311234567", "", 1},  // chosen one empty: first filled one
        {1, "", "", "0311234567", "0223456789", 3},
        {0, "", "0212345678", "", "", 2},  // out of range
        {5, "", "", "", "0223456789", 4},
        {-1, "01012345678", "", "", "", 1},
        {2, "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetValidPhonePriority(c.preferred, c.mobile, c.office, c.home, c.fax), c.expected)
            << "preferred " << c.preferred << " mobile '" << c.mobile << "' office '" << c.office
            << "' home '" << c.home << "' fax '" << c.fax << "'";
    }
}

TEST(LineBreaks, EveryBreakOfATextBoxTakesOneForm)
{
    struct Case {
        std::string text;
        std::string crlf;
        std::string lf;
    };
    const Case cases[] = {
        // A text pasted from everywhere: CR, LF, CR LF, and LF CR (two breaks).
        {"1줄\r2줄\n3줄\r\n4줄\n\r5줄", "1줄\r\n2줄\r\n3줄\r\n4줄\r\n\r\n5줄", "1줄\n2줄\n3줄\n4줄\n\n5줄"},
        {"", "", ""},
        {"한 줄", "한 줄", "한 줄"},
        // Already in one of the forms: unchanged, or only the form changes.
        {"a\r\nb\r\n", "a\r\nb\r\n", "a\nb\n"},
        {"a\nb\n", "a\r\nb\r\n", "a\nb\n"},
        {"a\r\nb\nc", "a\r\nb\r\nc", "a\nb\nc"},
        // Runs of breaks stay as many breaks.
        {"\r\r\n\n", "\r\n\r\n\r\n", "\n\n\n"},
        {"\n\r\n\r", "\r\n\r\n\r\n", "\n\n\n"},
        // A break at either end.
        {"\rx\r", "\r\nx\r\n", "\nx\n"},
        // An earlier version's doubled break is two breaks, as the box shows it.
        {"a\r\r\nb", "a\r\n\r\nb", "a\n\nb"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CrLfLineBreaks(c.text), c.crlf) << c.text;
        EXPECT_EQ(LfLineBreaks(c.text), c.lf) << c.text;
        // Either form read again is the same text.
        EXPECT_EQ(CrLfLineBreaks(LfLineBreaks(c.text)), c.crlf) << c.text;
        EXPECT_EQ(LfLineBreaks(CrLfLineBreaks(c.text)), c.lf) << c.text;
    }
}

TEST(NumberToString, WritesDecimalText)
{
    EXPECT_EQ(Int64ToString(9000000000123LL), "9000000000123");
    EXPECT_EQ(Int64ToString(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(0), "0");
}

TEST(LineBreaks, ARowShowsEachCrLfPairAsItsSeparator)
{
    struct Case {
        std::string text;
        std::string with;
        std::string expected;
    };
    const Case cases[] = {
        {"홍길동\r\n영업팀", " ", "홍길동 영업팀"},
        {"\r\n\r\nx\r\n", " ", "  x "},
        {"a\r\nb", "", "ab"},
        // Only the pair: a lone CR or LF, or LF CR, is left to the caller.
        {"a\nb\rc\n\rd", " ", "a\nb\rc\n\rd"},
        {"", " ", ""},
        // A pair that the replacement brings together stays.
        {"\r\r\n\n", "", "\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceCrLf(c.text, c.with), c.expected) << c.text;
}

TEST(AnsiToUtf8, KeepsValidTextAndReplacesIllFormedBytes)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"Korean and ASCII", "홍길동 010-1234-5678", "홍길동 010-1234-5678"},
        {"four-byte character", "\xF0\x9F\x93\x9E", "\xF0\x9F\x93\x9E"},
        {"stray byte", std::string("a\xFF") + "b", "a" + replacement + "b"},
        {"CP949 syllable", std::string("\xB0\xA1") + "x", replacement + replacement + "x"},
        {"character cut at the end", "가\xEB\x82", "가" + replacement},
        {"overlong slash", "\xC0\xAF", replacement + replacement},
        {"surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiToUtf8(c.text), c.expected) << c.name;
}

}  // namespace
