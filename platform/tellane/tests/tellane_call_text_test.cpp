// A call's body written straight from its arguments, and an answer's body
// read straight into its values, against what the JSON library writes and
// reads for the same: the service sees the same request, and the program
// the same result, warnings and refusals.
#include "TellaneCallAnswerReader.h"
#include "TellaneCallBody.h"
#include "TellaneJson.h"
#include "TellaneWire.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Collects the WARN lines of one reader, so that two readers can be compared by how often they
// warned.
struct Warnings {
    std::vector<std::string> lines;
    TellaneLogHook Hook()
    {
        // The hook holds a pointer to this object, which must therefore stay in place and outlive
        // every use of the hook.
        return MakeTellaneLogHook([this](TellaneLogLevel level, const std::string &text) {
            if (level == TellaneLogLevel::Warn)
                lines.push_back(text);
        });
    }
};

// Returns by value, so the range-for below keeps the joined vector alive for its whole loop.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The reference body, built as a JSON tree and then written by the library. Jsoncpp keeps members
// sorted by name, so args comes out ahead of method although it is set second, and the direct
// writer has to match that order.
std::string LibraryBody(const std::string &method, const std::vector<TellaneArg> &args)
{
    Json::Value request(Json::objectValue);
    request["method"] = method;
    // Starting from an explicit array makes a call without arguments carry [] rather than null.
    // The reference points into request, so the appends below fill the request itself.
    Json::Value &json = request["args"] = Json::Value(Json::arrayValue);
    for (const TellaneArg &arg : args)
        json.append(ArgToJson(arg));
    return WriteTellaneJson(request);
}

TEST(TellaneCallBody, IsTheTextTheJsonLibraryWritesForTheSameArguments)
{
    HVDObject info("HVDValueData");
    // The properties are set out of name order on purpose of comparison: the library sorts them as
    // a, count, date, device. The values add quotes, a backslash, a negative number, an empty
    // text, and the DEL and slash characters.
    info.SetText("device", "PC \"본사\"\\1").SetNumber("count", -10000).SetText("date", "").SetText("a", "\x7f/");
    // The 31 characters from 0x01 to 0x1f, which JSON allows in a string only when escaped. NUL
    // has its own case below, built with an explicit length because a plain literal would end at
    // it.
    const std::string everyControl = [] {
        std::string text;
        for (char c = 1; c < 0x20; ++c)
            text += c;
        return text;
    }();
    struct Case {
        const char *what;
        std::vector<TellaneArg> args;
    };
    // The smallest int32_t is written as -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus is applied.
    const Case cases[] = {
        {"no arguments", {}},
        {"numbers at their limits", {int16_t(-32768), int16_t(32767), int32_t(-2147483647 - 1), int32_t(2147483647)}},
        {"texts of every kind", {std::string(), std::string("홍길동 <a&b>"), std::string("\"\\\b\f\n\r\t"), everyControl}},
        {"a text with a NUL in it", {std::string("a\0b", 3)}},
        {"a result object", {int16_t(6), info}},
        {"an empty result object", {HVDObject("HVDValueData")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string body;
        EXPECT_TRUE(PutTellaneCallBody("AddressRemoteRecover", c.args, [&](std::string_view piece) {
            body.append(piece);
            return true;
        }));
        EXPECT_EQ(body, LibraryBody("AddressRemoteRecover", c.args));
        // The length computed from the arguments must agree to the byte with what was really
        // written, escapes included.
        EXPECT_EQ(TellaneCallBodyBytes("AddressRemoteRecover", c.args), body.size());
    }
}

// A backup document of a hundred megabytes goes out a piece at a time, as
// it is written: the pieces are bounded and make up the body in order, and
// a piece the sender refuses ends the writing.
TEST(TellaneCallBody, IsHandedOverInBoundedPiecesThatMakeUpTheBody)
{
    std::string document;
    // Grows the text to at least three full pieces before escaping; the quotes and line ends make
    // it longer still on the wire.
    for (int i = 0; document.size() < 3 * kTellaneCallBodyPieceBytes; ++i)
        document += "<item><ad_name>홍길동 \"" + std::to_string(i) + "\"</ad_name></item>\n";
    const std::vector<TellaneArg> args = {int16_t(6), document};
    std::string body;
    std::size_t nLongest = 0;
    int nPieces = 0;
    ASSERT_TRUE(PutTellaneCallBody("AddressXmlImport", args, [&](std::string_view piece) {
        body.append(piece);
        nLongest = std::max(nLongest, piece.size());
        ++nPieces;
        return true;
    }));
    EXPECT_EQ(body, LibraryBody("AddressXmlImport", args));
    EXPECT_LE(nLongest, kTellaneCallBodyPieceBytes);
    // Follows from the two checks above: a body longer than three pieces' worth, in pieces no
    // longer than the bound, needs at least four.
    EXPECT_GT(nPieces, 3);

    int nTaken = 0;
    // The first piece is accepted (1 < 2) and the second refused (2 < 2 is false). A count of
    // exactly 2 then proves that nothing was offered after the refusal.
    EXPECT_FALSE(PutTellaneCallBody("AddressXmlImport", args, [&](std::string_view) { return ++nTaken < 2; }));
    EXPECT_EQ(nTaken, 2);
}

// The library's parse followed by TellaneValue::FromJson defines the expected result here, so a
// change to the conversion rules in FromJson must be made in the direct reader as well.
TEST(TellaneCallAnswerReader, GivesWhatTheJsonLibraryGivesWithAsManyWarnings)
{
    // Inside the answer's object these 31 arrays make 32 levels, which both readers must accept;
    // the refusal test goes one level deeper.
    const std::string deep = std::string(31, '[') + "1" + std::string(31, ']');
    // Mixes good and bad at both depths: properties that are a fraction, a boolean, an object or
    // above the signed 64-bit range, and elements that are a number, lack a type, have an empty
    // one or carry props of the wrong shape.
    const std::string list =
        R"([{"type":"HVDAddressData","props":{"ad_name":"\ud55c\uae00 \"x\"","ad_seqno":100001,"n":-9223372036854775808}},)"
        R"( {"type":"HVDAddressData","props":{"ok":"1","bad":1.5,"flag":true,"nested":{"a":1},"big":18446744073709551615}},)"
        R"( 7, {"props":{}}, {"type":"","props":{}}, {"type":"T","props":[]}])";
    // 4294967496 is 2^32 + 200: a reader that cut lastResult to 32 bits would take it for a
    // success. 9223372036854775808 is one above the largest signed 64-bit number.
    const char *bodies[] = {
        R"({"result":200,"lastResult":200})",
        R"({"lastResult":-5,"result":null})",
        R"({"result":"텍스트 \u0001\n\/","lastResult":200})",
        R"({"result":{"type":"HVDValueData","props":{"count":10000,"date":"2026-12-01"}},"lastResult":200})",
        R"({"result":[],"lastResult":200})",
        R"({"result":true,"lastResult":200})",
        R"({"result":2.5,"lastResult":200})",
        R"({"result":-0,"lastResult":200})",
        R"({"result":9223372036854775808,"lastResult":200})",
        R"({"result":1,"lastResult":4294967496})",
        R"({"result":1,"lastResult":"200"})",
        R"({"result":1})",
        R"({"error":"unknown method"})",
        R"( {"result" : 1 , "lastResult" : 200 , "other" : [1, {"x": null}] } )",
    };
    for (const std::string &body : std::vector<std::string>(std::begin(bodies), std::end(bodies)) +
                                       std::vector<std::string>{R"({"result":)" + list + R"(,"lastResult":200})",
                                                                R"({"result":)" + deep + R"(,"lastResult":1})"}) {
        SCOPED_TRACE(body);
        Json::Value json;
        std::string libraryError;
        ASSERT_TRUE(ParseTellaneJson(body, json, libraryError, tellane_wire::kMaxBulkReplyBytes)) << libraryError;
        Warnings library;
        // Indexing a missing name adds a null member, so an answer without a result is expected to
        // give null and no warning.
        const TellaneValue expected = TellaneValue::FromJson(json["result"], library.Hook());

        Warnings read;
        TellaneCallAnswerBody answer;
        std::string error;
        ASSERT_TRUE(ReadTellaneCallAnswerBody(body, tellane_wire::kMaxBulkReplyBytes, TellaneAnswerPart::Everything,
                                              read.Hook(), answer, error))
            << error;
        EXPECT_TRUE(answer.result == expected);
        // Only the number of warnings has to agree; their wording may differ.
        EXPECT_EQ(read.lines.size(), library.lines.size());
        const Json::Value &lastResult = json["lastResult"];
        // A lastResult that is missing, a text or outside 32 bits leaves the field empty, but
        // reading the body still succeeds.
        EXPECT_EQ(answer.lastResult.has_value(), lastResult.isIntegral() && lastResult.isInt());
        EXPECT_EQ(answer.error.has_value(), json["error"].isString());
    }
}

TEST(TellaneCallAnswerReader, RefusesWhatTheWiresReaderRefuses)
{
    // The JSON library lets a comment through although the wire has none.
    const struct {
        const char *what;
        std::string body;
        // False only for a body that the library parses and the direct reader must still refuse.
        bool libraryRefuses = true;
    } cases[] = {
        {"cut off", R"({"result":1,"lastResult":2)"},
        {"text after the value", R"({"result":1,"lastResult":2} {})"},
        {"text behind a NUL", std::string(R"({"result":1,"lastResult":2})") + '\0'},
        {"not an object", "[1]"},
        {"a name twice", R"({"result":1,"result":2,"lastResult":2})"},
        {"a name twice in a result object's properties",
         R"({"result":{"type":"T","props":{"a":1,"a":2}},"lastResult":2})"},
        {"a raw control byte", "{\"result\":\"a\x01\",\"lastResult\":2}"},
        {"a comment", R"({"result":1 /* c */,"lastResult":2})", false},
        {"33 levels deep", R"({"result":)" + std::string(32, '[') + "1" + std::string(32, ']') + R"(,"lastResult":1})"},
        {"a bad escape", R"({"result":"\x","lastResult":2})"},
        {"a trailing comma", R"({"result":1,"lastResult":2,})"},
        {"over the size given", R"({"result":")" + std::string(64, 'x') + R"(","lastResult":2})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value json;
        std::string libraryError;
        // Only the last case gets the small limit: its body is 92 bytes long and contains the run
        // of x. The 33-level body is also over 80 bytes but has no such run, so it keeps 1024 and
        // is refused for its depth.
        const std::size_t limit = c.body.size() > 80 && c.body.find("xxxx") != std::string::npos ? 64 : 1024;
        if (c.libraryRefuses) {
            // The library parses [1] without complaint, so the object check is what counts as its
            // refusal there.
            EXPECT_FALSE(ParseTellaneJson(c.body, json, libraryError, limit) && json.isObject());
        }
        Warnings read;
        TellaneCallAnswerBody answer;
        std::string error;
        EXPECT_FALSE(ReadTellaneCallAnswerBody(c.body, limit, TellaneAnswerPart::Everything, read.Hook(), answer,
                                               error));
        EXPECT_FALSE(error.empty());
        // Nothing read before the error may leak out: in the cut-off case the 1 has already gone
        // by when the closing brace turns out to be missing, yet the result stays null.
        EXPECT_TRUE(answer.result.IsNull());
        EXPECT_TRUE(read.lines.empty());
    }
}

// Where the reader is stricter than the library: a number with an exponent
// is no integer, and half of a surrogate pair is no text.
TEST(TellaneCallAnswerReader, AnExponentIsNoIntegerAndHalfASurrogateNoText)
{
    Warnings read;
    TellaneCallAnswerBody answer;
    std::string error;
    ASSERT_TRUE(ReadTellaneCallAnswerBody(R"({"result":1e3,"lastResult":200})", 1024, TellaneAnswerPart::Everything,
                                          read.Hook(), answer, error));
    // TellaneValue::FromJson would take 1e3 as 1000. Here the number becomes null with one warning
    // and the answer as a whole is still accepted, whereas the lone surrogate below makes the
    // whole body unreadable.
    EXPECT_TRUE(answer.result.IsNull());
    EXPECT_EQ(read.lines.size(), 1u);
    EXPECT_FALSE(ReadTellaneCallAnswerBody(R"({"result":"\ud800","lastResult":200})", 1024,
                                           TellaneAnswerPart::Everything, read.Hook(), answer, error));
}

} // namespace
