// Reading and writing the wire's JSON bodies. Reading is strict (one value,
// no comments, no duplicate keys, no raw control bytes) and bounded in size
// and nesting, so a malformed or hostile body is an error message rather
// than a half-read value or an exception.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Json {
class Value;
}

// Result objects sit three levels deep inside a reply or an event; nothing
// on this wire nests further.
inline constexpr int kTellaneMaxJsonDepth = 32;

// False with error set when text is not one JSON value within maxBytes and
// kTellaneMaxJsonDepth.
bool ParseTellaneJson(std::string_view text, Json::Value &out, std::string &error, std::size_t maxBytes);
// Compact, with texts as UTF-8 rather than \u escapes.
std::string WriteTellaneJson(const Json::Value &v);
