// JSON as it travels between CTellaneSim and the simulator (TellaneWire.h):
// strict parsing of request bodies, compact UTF-8 output, result objects.
#pragma once

#include "TellaneWire.h"

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hvsim {

// Request bodies are capped by the server before this (the largest carries
// a whole personal backup document); texts the simulator stored itself
// (transcripts, an entry's fields) stay far below it too.
inline constexpr std::size_t kMaxJsonBodyBytes = tellane_wire::kMaxBodyBytes;

// Parses a request body; throws SimError 400 with a clear message when the
// text is not UTF-8 or not one well-formed JSON value (duplicate keys, trailing text
// and raw control bytes count as malformed; size and nesting are bounded so a
// hostile body cannot exhaust memory or the stack). Nothing else escapes.
Json::Value ParseJsonBody(std::string_view body);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view text);

// Compact, UTF-8 as is (no \u escapes for Korean text).
std::string WriteJson(const Json::Value &value);

// The text as a quoted JSON string, appended to out: answers too long to
// build as a JSON value first are written straight into their text.
void AppendJsonString(std::string &out, std::string_view text);

Json::Value ErrorBody(const std::string &message);

// {"type": type, "props": props}: one result object on the wire.
Json::Value ResultObject(std::string_view type, Json::Value props);

// A list as a call's result: null when it has no element. Moved, not
// copied: a history list is up to a hundred megabytes.
Json::Value OrNull(Json::Value list);

// Members of an admin or add-account body, checked by kind.
// A missing optional member leaves `out` unchanged and answers false.
bool OptionalText(const Json::Value &object, const char *name, std::string &out);
bool OptionalInt(const Json::Value &object, const char *name, int &out);
// Accepts a JSON integer or its decimal text (record numbers travel as text).
bool OptionalInt64(const Json::Value &object, const char *name, int64_t &out);
bool OptionalBool(const Json::Value &object, const char *name, bool &out);
std::string RequiredText(const Json::Value &object, const char *name);
int RequiredInt(const Json::Value &object, const char *name);

// Strict decimal texts: optional '-', digits only, in range.
bool ParseInt64(std::string_view text, int64_t &out);
bool ParseInt(std::string_view text, int &out);

} // namespace hvsim
