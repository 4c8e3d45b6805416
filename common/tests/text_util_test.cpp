#include "text_util.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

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

TEST(ReadCsvRecord, ReadsOneRecordOfItsInput)
{
    struct Case {
        const char* name;
        std::string input;
        char separator;
        int minFields;
        Fields expected;
    };
    const Case cases[] = {
        {"doubled quote inside quotes", "a,\"say \"\"hi\"\"\",c\r\n", ',', 3, {"a", "say \"hi\"", "c"}},
        {"only an opening and a closing quote", "a,\"\",c\r\n", ',', 3, {"a", "", "c"}},
        {"quoted separator", "\"x,y\",z\r\n", ',', 2, {"x,y", "z"}},
        {"quoted line breaks", "\"line1\r\nline2\",b\r\n", ',', 2, {"line1\r\nline2", "b"}},
        {"quotes in the middle of a field", "ab\"c,d\"e", ',', 1, {"abc,de"}},
        {"LF alone ends a record", "a,b\nc,d\n", ',', 2, {"a", "b"}},
        {"CR alone ends a record", "a,b\rc,d\r", ',', 2, {"a", "b"}},
        {"more fields than the minimum", "a,b,c,d\r\n", ',', 2, {"a", "b", "c", "d"}},
        {"empty fields", ",,\r\n", ',', 3, {"", "", ""}},
        {"last record without a line break", "a,b,c", ',', 3, {"a", "b", "c"}},
        {"closing quote as the last byte, however few fields", "a,\"b\"", ',', 9, {"a", "b"}},
        {"bytes are kept as they are", "\xC8\xAB\xB1\xE6\xB5\xBF,\xFF\r\n", ',', 2,
         {"\xC8\xAB\xB1\xE6\xB5\xBF", "\xFF"}},
        {"other separator", "a;\"b;c\";d,e\r\n", ';', 3, {"a", "b;c", "d,e"}},
        {"short last record", "a,b", ',', 3, {}},
        {"short last record ending in a line break", "a,b\r\n", ',', 3, {}},
        {"quote still open at the end", "a,\"b,c\r\n", ',', 2, {}},
        {"opening quote as the last byte", "a,b,\"", ',', 3, {}},
        {"empty input", "", ',', 2, {}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        EXPECT_EQ(ReadCsvRecord(in, c.separator, c.minFields), c.expected) << c.name;
    }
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

TEST(ReadCsvRecord, StopsAfterTheLineBreakOfACompleteRecord)
{
    std::istringstream in("1,2,3,4,5,6,7,8,9\r\nnext");
    EXPECT_EQ(ReadCsvRecord(in, ',', 9), (Fields{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(in.get(), 'n');
}

TEST(ReadCsvRecord, LineBreakBeforeTheMinimumStaysInTheField)
{
    std::istringstream in("a,b,c,d,e\r\nf,g,h,i,j\r\n");
    EXPECT_EQ(ReadCsvRecord(in, ',', 9), (Fields{"a", "b", "c", "d", "e\r\nf", "g", "h", "i", "j"}));
}

TEST(ReadCsvRecord, ReadsAFileRecordByRecord)
{
    std::istringstream in(
        "1,kim,\"memo, with comma\"\r\n"
        "2,lee,\"two\r\nlines\"\n"
        "\n"  // LF LF counts as one end
        "3,park,plain\r\n"
        "4,choi,last");
    std::vector<Fields> records;
    while (in.good()) {
        Fields record = ReadCsvRecord(in, ',', 3);
        if (!record.empty())
            records.push_back(std::move(record));
    }
    const std::vector<Fields> expected = {
        {"1", "kim", "memo, with comma"},
        {"2", "lee", "two\r\nlines"},
        {"3", "park", "plain"},
        {"4", "choi", "last"},
    };
    EXPECT_EQ(records, expected);
}

TEST(ReadCsvRecord, ExhaustedStreamGivesAnEmptyList)
{
    std::istringstream in("a,b,c\r\nd,e,f");
    EXPECT_EQ(ReadCsvRecord(in, ',', 3), (Fields{"a", "b", "c"}));
    EXPECT_EQ(ReadCsvRecord(in, ',', 3), (Fields{"d", "e", "f"}));
    EXPECT_FALSE(in.good());
    EXPECT_EQ(ReadCsvRecord(in, ',', 3), Fields{});
}

// A hostile file is refused where it breaks a bound: the reading stops at
// the byte past it, without building the rest of the field or the record.
TEST(ReadBoundedCsvRecord, StopsAtTheFirstBytePastABound)
{
    struct Case {
        const char* name;
        std::string input;
        int minFields;
        CsvRecordBounds bounds;
        CsvRecordRead result;
        Fields fields;    // when read
        std::streamoff at; // where the stream stands after the call
    };
    const std::string longField(1000, 'x');
    const Case cases[] = {
        {"a field of the bound's length", "abcd,e\r\nnext", 2, {4, 8}, CsvRecordRead::Record, {"abcd", "e"}, 8},
        {"an unquoted field one byte longer", "abcde,f\r\n" + longField, 2, {4, 8}, CsvRecordRead::FieldTooLong,
         {}, 5},
        {"a quoted field that never closes", "\"" + longField, 1, {4, 8}, CsvRecordRead::FieldTooLong, {}, 6},
        {"doubled quotes count as one byte each", "\"a\"\"b\"\"c\"\"\",x\r\n", 2, {5, 8}, CsvRecordRead::FieldTooLong,
         {}, 10},
        {"a line break kept before the minimum counts", "ab\r\ncd,e\r\n", 2, {4, 8}, CsvRecordRead::FieldTooLong, {},
         5},
        {"as many fields as the bound", "a,b,c\r\nnext", 1, {8, 3}, CsvRecordRead::Record, {"a", "b", "c"}, 7},
        {"one field more", "a,b,c,d,e,f\r\n", 1, {8, 3}, CsvRecordRead::TooManyFields, {}, 6},
        {"an unfinished record within the bounds", "a,b", 3, {8, 8}, CsvRecordRead::NoRecord, {}, -1},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        Fields fields{"stale"};
        EXPECT_EQ(ReadBoundedCsvRecord(in, ',', c.minFields, c.bounds, fields), c.result) << c.name;
        EXPECT_EQ(fields, c.fields) << c.name;
        EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), c.at) << c.name;
    }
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
