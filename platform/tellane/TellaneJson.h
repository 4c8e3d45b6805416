// Reading and writing the wire's JSON bodies. Reading is strict (one value,
// no comments, no duplicate keys, bounded nesting), so a malformed body is an
// error message rather than a half-read value.
#pragma once

#include <string>
#include <string_view>

namespace Json {
class Value;
}

// False with error set when text is not one JSON value.
bool ParseTellaneJson(std::string_view text, Json::Value &out, std::string &error);
// True when the text holds a control byte that JSON allows only escaped
// (below 0x20, other than tab, line feed and carriage return). The reader
// takes a NUL for the end of the text, so without this check a value
// followed by a NUL and anything at all would pass as one value.
bool HasRawControlBytes(std::string_view text);
// Compact, with texts as UTF-8 rather than \u escapes.
std::string WriteTellaneJson(const Json::Value &v);
