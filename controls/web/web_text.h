// Text that crosses into or out of a web page: addresses, page-call
// scripts and the service's texts. Nothing here ever produces HTML.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Percent-encodes every byte but the unreserved ones, so that a value
// put into a query can neither end the value nor add a parameter.
std::string UrlEncode(const std::string &value);

// The service marks line breaks as "<br>" or "<br/>" (any case, spaces
// allowed before the slash); those become "\n". Every other character,
// tags included, stays as it is: the page shows the text as text.
std::string BrToLineBreaks(const std::string &text);

// A JavaScript string literal of the text: quotes, backslashes, control
// characters, "<" and the two line separators that JSON allows but
// script source does not are escaped.
std::string JsStringLiteral(const std::string &text);

using PageArg = std::variant<int64_t, std::string>;

// "name(arg, ...)" with every text as a literal; name must be a plain
// identifier (the caller's own constant), else the result is empty.
std::string BuildPageCall(const std::string &function, const std::vector<PageArg> &args);

// A script that runs the page call and answers "0" when it ran, "-202"
// when the page has no such function.
std::string BuildCheckedPageCall(const std::string &function, const std::vector<PageArg> &args);
