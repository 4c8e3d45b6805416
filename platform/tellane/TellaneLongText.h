// A call's answer whose result is one long text (a recording's Base64 text,
// tens of megabytes) would be held three times over while the JSON reader
// parses it: the answer, the reader's decoded copy and the value it keeps.
// Taken out of the answer first, the text is held once beside the answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The text of the member "result" at the top level of the JSON object
// `answer`, when it is a text of at least nMinBytes written without an
// escape or a control byte; `answer` then has null in its place. Nullopt
// with `answer` unchanged otherwise (a shorter text, another value, an
// escape: the reader takes it as it is).
std::optional<std::string> TakeLongResultText(std::string &answer, std::size_t nMinBytes);
