// The one way this program reads JSON that comes from outside (the
// simulator's replies and events, the version and data servers, pages,
// stored texts): the text's size and nesting are checked before anything is
// parsed, and whatever the parser throws is caught, so any input gives a
// value or an error text and never an exception.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Json {
class Value;
}

enum class JsonDialect {
    // RFC 8259 only: no comments, single quotes, special floats, dropped
    // placeholders or numeric keys; one value with nothing after it; a key
    // given twice is an error; raw control bytes are refused. Any value may
    // be the root: callers check the kind they expect.
    Strict,
    // What the JSON library accepts by default (comments, trailing text);
    // only a NUL byte is refused, since the library would take it for the
    // end of the text and pass over whatever follows it unseen.
    Lenient,
};

struct JsonReadRules {
    std::size_t maxBytes = 1u << 20;
    // Arrays and objects inside one another, the root counting as 1.
    int maxDepth = 32;
    JsonDialect dialect = JsonDialect::Strict;
};

// True with out set to the text's value, or false with error set (out is
// then null). Never throws.
bool ReadBoundedJson(std::string_view text, const JsonReadRules &rules, Json::Value &out, std::string &error);

// The same, for callers that need no reason.
std::optional<Json::Value> ReadBoundedJson(std::string_view text, const JsonReadRules &rules);

// How deep arrays and objects nest in a text, counted outside strings,
// stopping as soon as the depth passes `stopAbove`.
int JsonNestingDepth(std::string_view text, int stopAbove);

// At least as many bytes as the value takes written compactly with its UTF-8
// texts as they are; counted without writing it.
std::size_t JsonWrittenBytes(const Json::Value &value);
