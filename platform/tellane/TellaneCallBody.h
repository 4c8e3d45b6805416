// The body of a method call on the wire (TellaneWire.h), written straight
// from the arguments: {"method": name, "args": [...]}, compact, texts as
// UTF-8, the same text the JSON library writes for them. A backup document
// of a whole personal book is one argument of a hundred and more megabytes:
// the body is counted first, for its length, then handed over a piece at a
// time as it is written, to be sent as it comes; it is never held whole
// beside the arguments, nor passes through a tree of values.
#pragma once

#include "TellaneValue.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The longest piece PutTellaneCallBody hands over.
inline constexpr std::size_t kTellaneCallBodyPieceBytes = 64 * 1024;

// The bytes PutTellaneCallBody hands over for these arguments.
std::size_t TellaneCallBodyBytes(std::string_view method, const std::vector<TellaneArg> &args);

// Takes a piece of the body; false stops the writing.
using TellaneBodyPieceSink = std::function<bool(std::string_view piece)>;

// Hands the body over in order, in pieces of at most
// kTellaneCallBodyPieceBytes; false once put has refused a piece (nothing
// more is handed over then).
bool PutTellaneCallBody(std::string_view method, const std::vector<TellaneArg> &args, const TellaneBodyPieceSink &put);
