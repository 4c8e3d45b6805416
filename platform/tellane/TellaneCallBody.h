// The body of a method call on the wire (TellaneWire.h), written straight
// from the arguments: {"method": name, "args": [...]}, compact, texts as
// UTF-8, the same text the JSON library writes for them. A backup document
// of a whole personal book is one argument of a hundred and more megabytes:
// the body is counted first and written once into a buffer of its size,
// never through a tree of values or a growing stream that would each hold
// the document once more.
#pragma once

#include "TellaneValue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The bytes WriteTellaneCallBody writes for these arguments.
std::size_t TellaneCallBodyBytes(std::string_view method, const std::vector<TellaneArg> &args);

std::string WriteTellaneCallBody(std::string_view method, const std::vector<TellaneArg> &args);
