/*
 * Runs the reader, the nesting count and the size bound over tables of small texts. The reader's
 * table pairs each text with its rules and the expected outcome, and the other tests check exact
 * values, depths and byte counts. Nested and repeat build the deep inputs, so the number of levels
 * shows in the call.
 */
#include "BoundedJson.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Nested(2) gives [[1]]: the levels are arrays only, and the scalar inside adds none to the count.
std::string Nested(int levels, const std::string &inner = "1")
{
    return std::string(static_cast<std::size_t>(levels), '[') + inner +
           std::string(static_cast<std::size_t>(levels), ']');
}

std::string repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(BoundedJsonTest, AnyTextGivesAValueOrAReasonAndNeverThrows)
{
    // One row per text; a row with read false also requires a null value and an error that
    // contains reason.
    struct Case {
        const char *label;
        std::string text;
        JsonReadRules rules;
        bool read;
        const char *reason; // part of the error when not read
    };
    const JsonReadRules strict{};
    JsonReadRules lenient;
    lenient.dialect = JsonDialect::Lenient;
    JsonReadRules small;
    // The "too long" text is 18 bytes, so this bound refuses it before its content matters.
    small.maxBytes = 10;
    JsonReadRules deepAllowed;
    deepAllowed.maxDepth = 5000;

    const Case cases[] = {
        {"an object", R"({"a":[1,2,{"b":"c"}]})", strict, true, ""},
        {"a scalar root", "42", strict, true, ""},
        {"32 levels", Nested(32), strict, true, ""},
        {"33 levels", Nested(33), strict, false, "nested deeper than 32"},
        {"33 levels of objects", std::string(33, '{') + std::string(33, '}'), strict, false, "nested deeper"},
        // Brackets inside strings are text, not nesting.
        {"brackets in a string", "[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]", strict, true,
         ""},
        {"deep within a raised bound", Nested(4000), deepAllowed, true, ""},
        // Brackets closed inside comments hide the nesting from the count;
        // the library then stops at its own limit by throwing, which is caught.
        {"nesting hidden by comments", repeat("[/*]*/", 50) + "1" + std::string(50, ']'), lenient, false, "stackLimit"},
        {"unbalanced deep text", std::string(100000, '['), strict, false, "nested deeper"},
        {"too long", R"({"a":"0123456789"})", small, false, "over 10 bytes"},
        {"a NUL after the value", std::string("{}\0{\"x\":1}", 10), lenient, false, "NUL"},
        {"a raw control byte", "[\"a\x01\"]", strict, false, "control byte"},
        {"a comment, strict", "[1] // note", strict, false, ""},
        {"a comment, lenient", "[1] // note", lenient, true, ""},
        {"a duplicate key", R"({"a":1,"a":2})", strict, false, ""},
        {"trailing text", "[1] [2]", strict, false, ""},
        {"not JSON", "<html>", strict, false, ""},
        {"empty", "", strict, false, ""},
        {"NaN", "[NaN]", strict, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Starts as an object, so the isNull check below proves that a failed read clears what the
        // caller passed in.
        Json::Value value(Json::objectValue);
        std::string error;
        bool read = false;
        EXPECT_NO_THROW(read = ReadBoundedJson(c.text, c.rules, value, error));
        EXPECT_EQ(read, c.read) << error;
        if (!c.read) {
            EXPECT_TRUE(value.isNull());
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        } else {
            EXPECT_TRUE(error.empty()) << error;
        }
    }
}

TEST(BoundedJsonTest, ValuesComeThroughWhole)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a parser going through double
    // would give ...992.
    const std::optional<Json::Value> value =
        ReadBoundedJson(R"({"events":[{"seq":9007199254740993,"name":"홍길동"}]})", JsonReadRules{});
    // An assertion that ends the test, since the lines below dereference the optional.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ((*value)["events"][0]["seq"].asInt64(), 9007199254740993LL);
    EXPECT_EQ((*value)["events"][0]["name"].asString(), "홍길동");
    EXPECT_FALSE(ReadBoundedJson(Nested(40), JsonReadRules{}).has_value());
}

TEST(BoundedJsonTest, NestingIsCountedOutsideStrings)
{
    struct Case {
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"1", 0},     {"[]", 1}, {R"([{"a":[]},{"b":{}}])", 3}, {R"(["[[[", "\"[[["])", 1}, {R"({"a\\":"[[["})", 1},
        {"]]]][", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JsonNestingDepth(c.text, 100), c.depth) << c.text;
    EXPECT_EQ(JsonNestingDepth(std::string(1000, '['), 10), 11) << "the count stops once the bound is passed";
}

TEST(BoundedJsonTest, WrittenLengthIsCountedWithoutWriting)
{
    const std::string texts[] = {
        R"({"events":[{"seq":9223372036854775807,"name":"홍길동","args":[-2147483648,1.5e-300,true,null,"a\"b\\c"]}]})",
        R"(["\u0001\u001f\t\n", {}, [], {"":""}])",
        "[]",
    };
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    for (const std::string &text : texts) {
        const std::optional<Json::Value> value = ReadBoundedJson(text, JsonReadRules{});
        ASSERT_TRUE(value) << text;
        const std::size_t written = Json::writeString(builder, *value).size();
        // The lower limit is the function's promise; callers can rely on it for any size check.
        EXPECT_GE(JsonWrittenBytes(*value), written) << text;
        // The slack of 64 suits these texts only. Numbers are counted at full width, so [1,1,1,1]
        // already counts 2 + 4 * 21 = 86 for 9 bytes written.
        EXPECT_LE(JsonWrittenBytes(*value), written + 64) << text;
    }
}
