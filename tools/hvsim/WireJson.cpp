/*
 * Turns request bodies into JSON values and JSON values into text, and reads single members with
 * their types checked. A body goes through ParseJsonBody, and its members then through the
 * Optional and Required readers, which report a wrong kind by throwing BadRequest. The Optional
 * readers and the number parsers write their output only when they return true, so a caller can
 * preset a default and ignore the result.
 */
#include "WireJson.h"

#include "BoundedJson.h"
#include "SimError.h"
#include "json_text.h"

#include <charconv>
#include <limits>

namespace hvsim {

// The encoding is checked before the parser sees the bytes. Nesting is limited because AppendJson
// calls itself once per level. Whether the root is an object is left to the caller or to Member.
Json::Value ParseJsonBody(std::string_view body)
{
    if (!IsValidUtf8(body))
        throw BadRequest("the body is not UTF-8");
    JsonReadRules rules;
    rules.maxBytes = kMaxJsonBodyBytes;
    rules.maxDepth = 64;
    rules.dialect = JsonDialect::Strict;
    Json::Value root;
    std::string errors;
    if (!ReadBoundedJson(body, rules, root, errors))
        throw BadRequest("malformed JSON body" + (errors.empty() ? std::string() : ": " + errors));
    return root;
}

// Decodes each character to its code point and checks that, so well-formed bytes with a forbidden
// value fail too. EA B0 80 gives 0xA, then 0x2B0, then 0xAC00 and passes. An empty text is valid.
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A character cut off at the end of the text fails here, before the loop below would read
        // past it.
        if (i + len > text.size())
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as an overlong form; ED A0 80 decodes to 0xD800, a surrogate, and is refused by
        // the range check.
        const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

void AppendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    AppendJsonEscaped(out, text);
    out += '"';
}

namespace {

// Takes both ends instead of relying on a terminator, so a text with a zero byte inside is written
// whole.
void AppendQuoted(std::string &out, const char *begin, const char *end)
{
    AppendJsonString(out, std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

// What the library's compact writer writes, without its stream: a book or a
// history of a hundred megabytes is written several times faster.
void AppendJson(std::string &out, const Json::Value &value)
{
    switch (value.type()) {
    case Json::nullValue:
        out += "null";
        return;
    case Json::intValue:
        out += std::to_string(value.asLargestInt());
        return;
    // Kept apart from the signed case because values above the signed 64-bit maximum do not fit
    // there.
    case Json::uintValue:
        out += std::to_string(value.asLargestUInt());
        return;
    case Json::realValue:
        out += Json::valueToString(value.asDouble());
        return;
    case Json::booleanValue:
        out += value.asBool() ? "true" : "false";
        return;
    case Json::stringValue: {
        const char *begin = nullptr;
        const char *end = nullptr;
        // Points into the value instead of copying the text, which matters for large bodies.
        value.getString(&begin, &end);
        AppendQuoted(out, begin, end);
        return;
    }
    case Json::arrayValue: {
        out += '[';
        bool first = true;
        for (const Json::Value &element : value) {
            if (!first)
                out += ',';
            first = false;
            AppendJson(out, element);
        }
        out += ']';
        return;
    }
    case Json::objectValue: {
        out += '{';
        bool first = true;
        // The library keeps members sorted by name, so the same object gives the same text
        // whatever order it was filled in.
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            const char *end = nullptr;
            const char *name = it.memberName(&end);
            AppendQuoted(out, name, end);
            out += ':';
            AppendJson(out, *it);
        }
        out += '}';
        return;
    }
    }
}

} // namespace

std::string WriteJson(const Json::Value &value)
{
    std::string out;
    // Reserving up front avoids growing and copying the text again and again while a large value
    // is written.
    out.reserve(JsonWrittenBytes(value));
    AppendJson(out, value);
    return out;
}

Json::Value ErrorBody(const std::string &message)
{
    Json::Value body(Json::objectValue);
    body["error"] = message;
    return body;
}

Json::Value ResultObject(std::string_view type, Json::Value props)
{
    Json::Value object(Json::objectValue);
    object["type"] = std::string(type);
    object["props"] = std::move(props);
    return object;
}

// An empty array or object becomes null; anything else passes through unchanged.
Json::Value OrNull(Json::Value list)
{
    if (list.empty())
        return Json::Value();
    return list;
}

namespace {
// A member that is null counts as missing, so {"patchSize": null} keeps the default just as {}
// does. The pointer leads into the object and is valid only while that lives unchanged.
const Json::Value *Member(const Json::Value &object, const char *name)
{
    if (!object.isObject())
        throw BadRequest("the body must be a JSON object");
    const Json::Value *v = object.find(name, name + std::char_traits<char>::length(name));
    return (v && !v->isNull()) ? v : nullptr;
}

[[noreturn]] void WrongKind(const char *name, const char *kind)
{
    throw BadRequest(std::string("\"") + name + "\" must be " + kind);
}
} // namespace

bool OptionalText(const Json::Value &object, const char *name, std::string &out)
{
    const Json::Value *v = Member(object, name);
    if (!v)
        return false;
    if (!v->isString())
        WrongKind(name, "a text");
    out = v->asString();
    return true;
}

// A real without a fraction passes, so 3.0 reads as 3, while 3.5 and 2147483648 are refused.
bool OptionalInt(const Json::Value &object, const char *name, int &out)
{
    const Json::Value *v = Member(object, name);
    if (!v)
        return false;
    if (!v->isInt() || v->isBool())
        WrongKind(name, "a 32-bit integer");
    out = v->asInt();
    return true;
}

// Also takes decimal text, because a client that holds numbers as doubles cannot carry every
// integer above 2^53 exactly; "9007199254740993" arrives whole as text.
bool OptionalInt64(const Json::Value &object, const char *name, int64_t &out)
{
    const Json::Value *v = Member(object, name);
    if (!v)
        return false;
    if (v->isString()) {
        if (!ParseInt64(v->asString(), out))
            WrongKind(name, "a 64-bit integer or its decimal text");
        return true;
    }
    if (!v->isInt64() || v->isBool())
        WrongKind(name, "a 64-bit integer or its decimal text");
    out = v->asInt64();
    return true;
}

// Only true and false pass; 0, 1 and "true" are refused, not converted.
bool OptionalBool(const Json::Value &object, const char *name, bool &out)
{
    const Json::Value *v = Member(object, name);
    if (!v)
        return false;
    if (!v->isBool())
        WrongKind(name, "true or false");
    out = v->asBool();
    return true;
}

// Null is reported as missing, but an empty text is accepted; a caller that needs content must
// check for it.
std::string RequiredText(const Json::Value &object, const char *name)
{
    std::string out;
    if (!OptionalText(object, name, out))
        throw BadRequest(std::string("\"") + name + "\" is missing");
    return out;
}

int RequiredInt(const Json::Value &object, const char *name)
{
    int out = 0;
    if (!OptionalInt(object, name, out))
        throw BadRequest(std::string("\"") + name + "\" is missing");
    return out;
}

// The whole text must be one decimal number: "-5" and "007" pass, while "+5", " 5", "12x" and a
// value beyond 64 bits fail.
bool ParseInt64(std::string_view text, int64_t &out)
{
    if (text.empty() || text.front() == '+')
        return false;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

// Parses wide first and then checks the range, so "2147483648" is refused instead of wrapping to a
// negative number.
bool ParseInt(std::string_view text, int &out)
{
    int64_t wide = 0;
    if (!ParseInt64(text, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(wide);
    return true;
}

} // namespace hvsim
