// The floors' reader of the service's answers reads what jsoncpp reads:
// every member of a list's objects, over generated mixtures of every kind of
// value the service writes (texts with every escape, Korean, characters
// past the basic plane, numbers, numbers as text, null, nested objects and
// arrays, empty ones), in answers written with and without spaces.
#include "json_reader.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace long_step_floors;

// The kind goes by i % 9. The test asks for nine consecutive numbers for each object, so every
// object holds all nine kinds, each under a name that shifts from object to object.
Json::Value MixedValue(int i)
{
    switch (i % 9) {
    case 0: return Json::Value("홍길동 " + std::to_string(i));
    case 1: return Json::Value("quote \" backslash \\ slash / tab \t line \r\n bell \b\f end");
    case 2: return Json::Value("😀 past the basic plane, \u00e9 and \u4e2d");
    // Too large for 32 bits, here as a number and in the next case as text, which JsonNumber must
    // read alike.
    case 3: return Json::Value(Json::Int64(7000000000LL + i));
    case 4: return Json::Value(std::to_string(8000000000LL + i));
    case 5: return Json::Value();
    case 6: {
        Json::Value nested(Json::objectValue);
        nested["a"] = Json::Value(Json::arrayValue);
        // Brackets and a quote inside a string: a reader that counted them would end the nested
        // object too early.
        nested["b"]["c"] = "}]{[\",";
        return nested;
    }
    case 7: return Json::Value(std::string(1 + i % 700, 'x'));
    default: return Json::Value(std::string());
    }
}

// What jsoncpp makes of a value, as the reader gives it.
std::string AsJsoncppReads(const Json::Value &value)
{
    // Null reads as "", the same as an empty string, because JsonText gives the same for both.
    if (value.isNull())
        return "";
    if (value.isString())
        return value.asString();
    if (value.isIntegral())
        return std::to_string(value.asInt64());
    return Json::FastWriter().write(value);
}

// Writes 400 objects of nine members in two layouts and compares each value read with the one
// jsoncpp holds.
TEST(JsonReaderTest, ReadsWhatJsoncppReads)
{
    Json::Value answer(Json::objectValue);
    answer["lastResult"] = 0;
    for (int i = 0; i < 400; ++i) {
        Json::Value item(Json::objectValue);
        item["type"] = "HVDCallLogData";
        for (int m = 0; m < 9; ++m)
            item["props"]["m" + std::to_string(m)] = MixedValue(i + m);
        answer["result"].append(item);
    }
    Json::StreamWriterBuilder styled;
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    compact["emitUTF8"] = false;
    // The two strings of the braced list live until the loop ends, which the views taken from them
    // in the body rely on.
    for (const std::string &text : {Json::writeString(styled, answer), Json::writeString(compact, answer)}) {
        JsonMembers members, item, props;
        JsonObjectMembers(text, members);
        EXPECT_EQ(JsonNumber(JsonMember(members, "lastResult")), 0);
        std::vector<std::string_view> items;
        JsonArrayItems(JsonMember(members, "result"), items);
        // Asserted, not just expected, because the loop below uses the same index into the
        // expected list.
        ASSERT_EQ(items.size(), answer["result"].size());
        for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
            JsonObjectMembers(items[i], item);
            JsonObjectMembers(JsonMember(item, "props"), props);
            const Json::Value &expected = answer["result"][i]["props"];
            // The loop below goes by the expected names, so only this count would show a member
            // too many.
            ASSERT_EQ(props.size(), expected.size());
            for (const std::string &name : expected.getMemberNames()) {
                const Json::Value &value = expected[name];
                const std::string_view read = JsonMember(props, name);
                // A nested value is still raw text, and its spacing differs between the two
                // layouts, so it is parsed again and compared as a value. A view cut short would
                // not parse.
                if (value.isObject() || value.isArray()) {
                    Json::Value again;
                    ASSERT_TRUE(Json::Reader().parse(std::string(read), again)) << read;
                    EXPECT_EQ(again, value) << i << " " << name;
                } else {
                    EXPECT_EQ(JsonText(read), AsJsoncppReads(value)) << i << " " << name;
                }
                // Picks the strings made of digits alone, the ones JsonNumber is meant to read;
                // "홍길동 9" is left out.
                const bool bDigits = value.isString() && !value.asString().empty() &&
                                     value.asString().find_first_not_of("0123456789") == std::string::npos;
                if (value.isIntegral() || bDigits) {
                    EXPECT_EQ(JsonNumber(read), bDigits ? std::stoll(value.asString()) : value.asInt64());
                }
            }
        }
    }
}

TEST(JsonReaderTest, RefusesWhatIsNotJson)
{
    JsonMembers members;
    std::vector<std::string_view> items;
    // In order: no text, the wrong kind, no value, no colon, a string never closed, and an end
    // right after a comma.
    for (const char *text : {"", "[1]", "{\"a\":", "{\"a\" 1}", "{\"a\":\"open}", "{\"a\":1,"})
        EXPECT_THROW(JsonObjectMembers(text, members), std::runtime_error) << text;
    // An object given as an array, an end after a comma, and an end after an item with no closing
    // bracket.
    for (const char *text : {"{}", "[1,", "[\"a\""})
        EXPECT_THROW(JsonArrayItems(text, items), std::runtime_error) << text;
}

} // namespace
