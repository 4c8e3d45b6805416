/*
 * Turns JSON text into a Json::Value through a row of checks: length first, which bounds the scans
 * after it, then NUL bytes, raw control bytes under Strict, nesting, and last the library's
 * parser. BuilderFor carries the same rules into the parser's settings. JsonWrittenBytes works on
 * a finished value and adds up an upper bound for its written size. No state is kept between
 * calls.
 */
#include "BoundedJson.h"

#include <json/json.h>

#include <exception>
#include <memory>
#include <new>

namespace {

Json::CharReaderBuilder BuilderFor(const JsonReadRules &rules)
{
    // The library's stack also holds the innermost scalar: a 1 inside 32 arrays is the 33rd value
    // on it, hence maxDepth + 1 below.
    Json::CharReaderBuilder builder;
    if (rules.dialect == JsonDialect::Strict) {
        // strictMode sets strictRoot and stackLimit too, so both overrides must come after it.
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        builder["strictRoot"] = false;
    }
    // The depth was counted before parsing; this only keeps the library's
    // own recursion in step with it should the count ever differ.
    builder["stackLimit"] = rules.maxDepth + 1;
    return builder;
}

// Below 0x20, other than tab, line feed and carriage return.
bool HasRawControlBytes(std::string_view text)
{
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // bytes without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return true;
    }
    return false;
}

// Two quotes plus the longest escape each byte may need: a"b gives 2 + 1 + 2 + 1 = 6. A line feed
// counts 6, although \n takes 2.
std::size_t QuotedBytes(const char *begin, const char *end)
{
    std::size_t bytes = 2;
    for (const char *p = begin; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        bytes += (c == '"' || c == '\\') ? 2 : (c < 0x20 || c == 0x7F) ? 6 : 1;
    }
    return bytes;
}

} // namespace

std::size_t JsonWrittenBytes(const Json::Value &value)
{
    switch (value.type()) {
    case Json::nullValue:
        return 4;
    case Json::booleanValue:
        return 5;
    case Json::intValue:
    case Json::uintValue:
        // Both -9223372036854775808 and 18446744073709551615 are 20 characters long.
        return 20;
    case Json::realValue:
        return 32;
    case Json::stringValue: {
        const char *begin = nullptr;
        const char *end = nullptr;
        value.getString(&begin, &end);
        return QuotedBytes(begin, end);
    }
    case Json::arrayValue: {
        // Every element adds 1 for a comma, even the last, so [true] counts 2 + 5 + 1 = 8 for 6
        // bytes written.
        std::size_t bytes = 2;
        for (const Json::Value &element : value)
            bytes += JsonWrittenBytes(element) + 1;
        return bytes;
    }
    case Json::objectValue: {
        std::size_t bytes = 2;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const char *end = nullptr;
            const char *name = it.memberName(&end);
            bytes += QuotedBytes(name, end) + 1 + JsonWrittenBytes(*it) + 1;
        }
        return bytes;
    }
    }
    return 0;
}

// A single pass without recursion, so deep text costs no stack here. Bracket kinds are not matched
// and comments are not recognised.
int JsonNestingDepth(std::string_view text, int stopAbove)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The escaped character is skipped, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > stopAbove)
                    return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers with nothing open are ignored, so the depth never goes negative: ]]]][ gives
            // 1.
            --depth;
        }
    }
    return deepest;
}

bool ReadBoundedJson(std::string_view text, const JsonReadRules &rules, Json::Value &out, std::string &error)
{
    // Both outputs are cleared before text is read, so text must not view memory owned by out or
    // error.
    out = Json::Value();
    error.clear();
    if (text.size() > rules.maxBytes) {
        error = "the text is over " + std::to_string(rules.maxBytes) + " bytes";
        return false;
    }
    if (text.find('\0') != std::string_view::npos) {
        error = "the text holds a NUL byte";
        return false;
    }
    if (rules.dialect == JsonDialect::Strict && HasRawControlBytes(text)) {
        error = "a control byte outside an escape";
        return false;
    }
    if (JsonNestingDepth(text, rules.maxDepth) > rules.maxDepth) {
        error = "nested deeper than " + std::to_string(rules.maxDepth) + " levels";
        return false;
    }
    try {
        const Json::CharReaderBuilder builder = BuilderFor(rules);
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        // Parsing into a local keeps a half-built value from reaching out when the parser fails.
        Json::Value value;
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) {
            error = errors.empty() ? std::string("not JSON") : errors.substr(0, 300);
            return false;
        }
        out = std::move(value);
        return true;
    } catch (const std::bad_alloc &) {
        error = "out of memory while parsing";
    } catch (const std::exception &e) {
        error = std::string("not JSON: ") + e.what();
    } catch (...) {
        error = "not JSON";
    }
    out = Json::Value();
    return false;
}

// The text null gives an optional that holds a null value; nullopt means the read failed.
std::optional<Json::Value> ReadBoundedJson(std::string_view text, const JsonReadRules &rules)
{
    Json::Value value;
    std::string error;
    if (!ReadBoundedJson(text, rules, value, error))
        return std::nullopt;
    return value;
}
