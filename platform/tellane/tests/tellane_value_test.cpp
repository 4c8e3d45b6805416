/*
 * Checks the way from wire text to typed properties: ParseTellaneJson accepts or refuses a text,
 * TellaneValue::FromJson sorts the parsed JSON into null, number, text, list or object, and the
 * readers of HVDObject fetch properties from it. Most checks run over tables whose rows hold an
 * input and the outcome expected. Bad input should give a null or zero value and a warning rather
 * than a failure, so the tests count warnings through a LogCollector as well as comparing values.
 */
#include "HVDTypes.h"
#include "TellaneJson.h"
#include "TellaneValue.h"
#include "TellaneWire.h"
#include "tellane_test_util.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The wire's values sit inside a JSON object; parse one as that member.
Json::Value Member(const std::string &text)
{
    // The text is pasted in as it stands, so a string value must bring its own quotes. EXPECT is
    // used because gtest's fatal ASSERT macros cannot return from a function that gives back a
    // value.
    Json::Value root;
    std::string error;
    EXPECT_TRUE(ParseTellaneJson("{\"v\":" + text + "}", root, error, tellane_wire::kMaxBodyBytes))
        << text << ": " << error;
    return root["v"];
}

// ---- the reader -----------------------------------------------------------

TEST(TellaneJson, OneValueAndNothingAfterItNotEvenBehindANul)
{
    // The depth rows count the object as a level: 31 arrays around {"a":1} make 32 and pass, 32
    // arrays make 33 and fail. The size row puts kMaxBodyBytes letters between four characters of
    // brackets and quotes, so it is four bytes over the limit.
    const struct {
        const char *what;
        // A std::string keeps its length apart from its content; as a C string, the rows with a
        // NUL would end there and look like valid input.
        std::string text;
        bool parsed;
    } cases[] = {
        {"an object", R"({"a":1})", true},
        {"whitespace around it", "\t{\"a\":1}\r\n", true},
        {"an escaped control character", R"({"a":"x\u0001y"})", true},
        {"text after the value", R"({"a":1} {})", false},
        {"text after a NUL", std::string(R"({"a":1})") + '\0' + R"({"b":2})", false},
        {"a lone NUL after the value", std::string(R"({"a":1})") + '\0', false},
        {"a raw control byte in a text", "{\"a\":\"x\x01y\"}", false},
        {"32 levels deep", std::string(31, '[') + R"({"a":1})" + std::string(31, ']'), true},
        {"33 levels deep", std::string(32, '[') + R"({"a":1})" + std::string(32, ']'), false},
        {"over the size given", "[\"" + std::string(tellane_wire::kMaxBodyBytes, 'x') + "\"]", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value value;
        std::string error;
        EXPECT_EQ(ParseTellaneJson(c.text, value, error, tellane_wire::kMaxBodyBytes), c.parsed);
        // The error text must be filled exactly when parsing fails, so callers can show it and a
        // success leaves none behind.
        EXPECT_EQ(error.empty(), c.parsed) << error;
    }
}

// ---- values of a method's result ----------------------------------------

TEST(TellaneValue, ParsesEachShapeOfTheWireAndTurnsOthersIntoNull)
{
    using K = TellaneValue::Kind;
    // A row fills only the members its kind uses; the switch below does not look at the others.
    struct Case {
        const char *json;
        K kind;
        // number value, text value, or the list's size / the object's property count
        int64_t number;
        const char *text;
        size_t size;
        // The exact number of warnings, so a silent loss and a doubled message both fail the row.
        size_t warnings;
    };
    // 18446744073709551615 is one of the bad shapes because it exceeds INT64_MAX. In the mixed
    // property row only "b" survives of six, with five warnings. In the mixed list one element of
    // five survives, and the four bad ones account for eight warnings.
    const Case cases[] = {
        {"null", K::Null, 0, "", 0, 0},
        {"200", K::Number, 200, "", 0, 0},
        {"-1003", K::Number, -1003, "", 0, 0},
        {"9223372036854775807", K::Number, INT64_MAX, "", 0, 0},
        {"\"C:/Velmora/libQuillset.so\"", K::Text, 0, "C:/Velmora/libQuillset.so", 0, 0},
        {"\"홍길동\"", K::Text, 0, "홍길동", 0, 0},
        {"\"\"", K::Text, 0, "", 0, 0},
        {"[]", K::List, 0, "", 0, 0},
        {R"({"type":"HVDValueData","props":{"subject":"감사","n":3}})", K::Object, 0, "", 2, 0},
        {R"({"type":"HVDValueData","props":{}})", K::Object, 0, "", 0, 0},
        {R"([{"type":"HVDValueData","props":{"a":"1"}},{"type":"HVDCallData","props":{}}])", K::List, 0, "", 2, 0},
        // Bad shapes.
        {"3.5", K::Null, 0, "", 0, 1},
        {"18446744073709551615", K::Null, 0, "", 0, 1},
        {"true", K::Null, 0, "", 0, 1},
        {R"({"props":{}})", K::Null, 0, "", 0, 1},
        {R"({"type":"HVDValueData"})", K::Null, 0, "", 0, 1},
        {R"({"type":"","props":{}})", K::Null, 0, "", 0, 1},
        {R"({"type":7,"props":{}})", K::Null, 0, "", 0, 1},
        {R"({"type":"HVDValueData","props":[]})", K::Null, 0, "", 0, 1},
        // A bad property is left out, the others kept.
        {R"({"type":"HVDValueData","props":{"a":[1],"b":"x","c":1.5,"d":null,"e":true,"f":{}}})", K::Object, 0, "", 1,
         5},
        // A bad element is left out, the others kept.
        {R"([{"type":"HVDValueData","props":{}},5,"x",{"props":{}},null])", K::List, 0, "", 1, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        LogCollector log;
        const TellaneValue v = TellaneValue::FromJson(Member(c.json), log.Hook());
        // Must be an ASSERT: the switch dereferences the accessor that belongs to c.kind, which is
        // only valid if the value really has that kind.
        ASSERT_EQ(v.GetKind(), c.kind);
        EXPECT_EQ(log.WarningCount(), c.warnings) << ::testing::PrintToString(log.Warnings());
        switch (c.kind) {
        case K::Number:
            EXPECT_EQ(*v.AsNumber(), c.number);
            break;
        case K::Text:
            EXPECT_EQ(*v.AsText(), c.text);
            break;
        case K::List:
            EXPECT_EQ(v.AsList()->size(), c.size);
            break;
        case K::Object:
            EXPECT_EQ(v.AsObject()->Props().size(), c.size);
            break;
        case K::Null:
            break;
        }
        // Rows read without a warning must come back equal after ToJson and a second FromJson,
        // which covers the writer with the same table.
        if (c.warnings == 0) {
            EXPECT_EQ(TellaneValue::FromJson(v.ToJson(), nullptr), v) << "the value does not survive its own JSON";
        }
    }
}

// A missing list becomes the null value, while a list without elements stays a list, so a caller
// can tell "no data" from "nothing found".
TEST(TellaneValue, NoDataIsNotAnEmptyList)
{
    EXPECT_TRUE(TellaneValue::FromList(std::nullopt).IsNull());
    const TellaneValue empty = TellaneValue::FromList(std::vector<HVDObject>{});
    ASSERT_NE(empty.AsList(), nullptr);
    EXPECT_TRUE(empty.AsList()->empty());
}

TEST(TellaneValue, ObjectKeepsItsTypeAndPropertyKinds)
{
    // The phone number is digits but quoted on the wire, so it must stay text and keep its leading
    // zero; the unquoted 1 must become an int64_t. std::get throws if the property holds the other
    // kind, which fails the test.
    const TellaneValue v = TellaneValue::FromJson(
        Member(R"({"type":"HVDUserPhoneData","props":{"strUserPhone":"0212345678","nPermitCtc":1}})"), nullptr);
    ASSERT_NE(v.AsObject(), nullptr);
    const HVDObject &obj = *v.AsObject();
    EXPECT_EQ(obj.TypeName(), "HVDUserPhoneData");
    EXPECT_EQ(std::get<std::string>(*obj.Find("strUserPhone")), "0212345678");
    EXPECT_EQ(std::get<int64_t>(*obj.Find("nPermitCtc")), 1);
}

// ---- reading result objects -----------------------------------------------

TEST(HVDObject, TypedReadersGiveTheNullValueAndWarnInsteadOfFailing)
{
    LogCollector log;
    HVDObject obj("HVDCallData", log.Hook());
    // The values sit just where conversions go wrong: 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, 3000000000 is above the 32-bit maximum 2147483647, and 40000 is above the
    // 16-bit maximum 32767.
    obj.SetText("name", "홍길동")
        .SetNumber("n", 7)
        .SetText("rec", "9007199254740993")
        .SetText("neg", "-5")
        .SetNumber("big", 3000000000LL)
        .SetNumber("s", 40000)
        .SetText("bad", "12a")
        .SetText("space", " 12")
        .SetText("empty", "");

    using Read = std::function<std::string(const HVDObject &)>;
    // These four makers bind a property name to one reader and turn its result into text, so that
    // a single table can compare readers of different types.
    const auto text = [](const char *n) -> Read { return [n](const HVDObject &o) { return o.GetText(n); }; };
    const auto i64 = [](const char *n) -> Read {
        return [n](const HVDObject &o) { return std::to_string(o.GetInt64(n)); };
    };
    const auto l32 = [](const char *n) -> Read {
        return [n](const HVDObject &o) { return std::to_string(o.GetLong(n)); };
    };
    const auto s16 = [](const char *n) -> Read {
        return [n](const HVDObject &o) { return std::to_string(o.GetShort(n)); };
    };
    struct Case {
        const char *label;
        Read read;
        std::string expected;
        bool warns;
    };
    const Case cases[] = {
        {"text", text("name"), "홍길동", false},
        {"empty text", text("empty"), "", false},
        {"text of a number", text("n"), "", true},
        {"missing text", text("nope"), "", true},
        {"64-bit record number as text", i64("rec"), "9007199254740993", false},
        {"64-bit number", i64("big"), "3000000000", false},
        {"long", l32("n"), "7", false},
        {"negative long as text", l32("neg"), "-5", false},
        {"long out of range", l32("big"), "0", true},
        {"short", s16("n"), "7", false},
        {"short out of range", s16("s"), "0", true},
        {"not numeric", l32("bad"), "0", true},
        {"leading blank", l32("space"), "0", true},
        {"empty as number", l32("empty"), "0", true},
        {"text as number", l32("name"), "0", true},
        {"missing number", l32("nope"), "0", true},
        {"missing short", s16("nope"), "0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one log, so the count before the read is subtracted; a bad read must add
        // exactly one warning.
        const size_t before = log.WarningCount();
        EXPECT_EQ(c.read(obj), c.expected);
        EXPECT_EQ(log.WarningCount() - before, c.warns ? 1u : 0u);
    }
}

// A property given again, of either kind, reads and compares as its last
// value only; a text taken out leaves the property there, empty.
TEST(HVDObject, APropertyGivenAgainIsItsLastValueAndATakenTextIsEmpty)
{
    // Here "b" changes from text to number and "a" from number to text. The second object sets
    // only the final values and in another order, so equality must depend neither on history nor
    // on order.
    HVDObject again("HVDCallData");
    again.SetText("b", "first").SetNumber("a", 1).SetNumber("b", 2).SetText("a", "last").SetText("c", "긴 문자 내용");
    HVDObject once("HVDCallData");
    once.SetText("c", "긴 문자 내용").SetText("a", "last").SetNumber("b", 2);
    EXPECT_EQ(again, once);
    EXPECT_EQ(again.Props(), once.Props());
    EXPECT_EQ(again.GetText("a"), "last");
    EXPECT_EQ(again.GetInt64("b"), 2);
    EXPECT_EQ(again.ToJson(), once.ToJson());
    // The number 2 and the text "2" must not compare equal, although GetInt64 can read a number
    // from either kind.
    EXPECT_FALSE(again == HVDObject("HVDCallData").SetText("a", "last").SetText("b", "2").SetText("c", "긴 문자 내용"));

    EXPECT_EQ(again.TakeText("c"), "긴 문자 내용");
    EXPECT_TRUE(again.Has("c"));
    EXPECT_EQ(again.GetText("c"), "");
    EXPECT_EQ(again.GetText("a"), "last");
}

TEST(HVDObject, TypedViewOnlyForItsOwnKind)
{
    HVDObject line("HVDUserPhoneData");
    line.SetText("strUserPhone", "0212345678");
    // The typed view depends on the object's type name: the matching class gives a view with the
    // same properties, another class gives an empty optional.
    const auto asLine = HVDAs<HVDUserPhoneData>(line);
    ASSERT_TRUE(asLine.has_value());
    EXPECT_EQ(asLine->GetText("strUserPhone"), "0212345678");
    EXPECT_FALSE(HVDAs<HVDValueData>(line).has_value());
    EXPECT_EQ(HVDValueData().TypeName(), "HVDValueData");
}

} // namespace
