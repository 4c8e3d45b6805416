// Request bodies that must keep an exact layout (member order, spacing) are
// written by hand rather than by a JSON writer; every text value goes in
// through JsonEscape so that no value can end its string or add a member.
#pragma once

#include <string>
#include <string_view>

// The text as the inside of a JSON string: '"' and '\' escaped, control
// characters as \b, \f, \n, \r, \t or \u00XX; every other byte (UTF-8 and
// code page 949 alike) as it is.
std::string JsonEscape(std::string_view text);
// The same, appended to out (long answers are written in one string).
void AppendJsonEscaped(std::string &out, std::string_view text);
