// Reads the body of a method call's answer (TellaneWire.h) straight into the
// result's values: {"result": <value>, "lastResult": <int>}, or a refusal's
// {"error": "..."}. A company book's answer of tens of megabytes read into a
// tree of JSON values first took ten times its size, and as much again for
// the result objects made from it; read here, it takes its result objects
// only.
//
// The reading is as strict as the wire's JSON reader (TellaneJson.h): one
// value and nothing after it, no comments, no name twice in an object, no
// raw control byte, at most kTellaneMaxJsonDepth levels, at most maxBytes;
// and stricter in two places: a number is an integer only without a
// fraction or an exponent, and a \u escape may not leave half of a
// surrogate pair. Anything else gives an error text, never an exception.
// The values follow TellaneValue::FromJson: a shape that is not one of the
// wire's becomes null, a bad property or list element is left out, each
// with a WARN; the WARNs go to the log only when the whole body could be
// read (at most kTellaneMaxAnswerWarnings of them, then one line with the
// count of the rest).
#pragma once

#include "TellaneLog.h"
#include "TellaneValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kTellaneMaxAnswerWarnings = 32;

struct TellaneCallAnswerBody {
    // Null when the body has no "result" (or it was not read).
    TellaneValue result;
    // Set when "lastResult" is an integer of 32 bits.
    std::optional<int32_t> lastResult;
    // Set when "error" is a text.
    std::optional<std::string> error;
    // With TellaneAnswerPart::CountOnly: the type of the elements counted.
    std::string strCountType;
    // Of a taken body: the bytes of its text handed back to the system as
    // the reading passed them.
    std::size_t nTextBytesLetGo = 0;
};

enum class TellaneAnswerPart {
    // The whole answer of an accepted call.
    Everything,
    // A refusal: its "error" only; "result" is checked as JSON, not read.
    ErrorOnly,
    // The whole answer, but a list result's result objects are counted as
    // they are read (those of the type TellaneCallAnswerBody::strCountType
    // names), never kept: the result is the count, or null.
    CountOnly,
};

// False with error set when text is not one JSON object within maxBytes and
// the rules above; out then holds nothing read.
bool ReadTellaneCallAnswerBody(std::string_view text, std::size_t maxBytes, TellaneAnswerPart part,
                               const TellaneLogHook &log, TellaneCallAnswerBody &out, std::string &error);
// The same of a body that is taken: a result text without escapes (a
// recording's Base64 text of tens of megabytes) becomes the result in the
// body's own buffer, never copied; a list's text is handed back to the
// system a megabyte at a time as its elements are read (a whole history's
// answer and its result objects are never held at once). The body is left
// empty, or of its length with what was read of it let go (zeros).
bool TakeTellaneCallAnswerBody(std::string &&body, std::size_t maxBytes, TellaneAnswerPart part,
                               const TellaneLogHook &log, TellaneCallAnswerBody &out, std::string &error);
