// A user's or the service's text (a name, a memo, a message) drawn beside
// other text in one line. Such a text may hold right-to-left letters or an
// override left open ("사진\u202Egpj.exe"), and the toolkit would then reorder
// what follows it: the number after a name came out backwards. Isolating the
// text (FSI ... PDI) keeps its direction to itself; texts with nothing that
// changes direction are left as they are, so plain Korean and Latin labels
// keep their bytes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The marks that open and close the isolate IsolateDirection wraps a text in,
// in UTF-8: FIRST STRONG ISOLATE (U+2068) and POP DIRECTIONAL ISOLATE
// (U+2069). Whatever looks for that wrapping in stored text compares against
// these, so it can never drift from what the wrapping writes.
inline constexpr std::string_view kFirstStrongIsolate = "\xE2\x81\xA8";
inline constexpr std::string_view kPopDirectionalIsolate = "\xE2\x81\xA9";

// True when the UTF-8 text holds a right-to-left letter or a direction mark,
// embedding, override or isolate.
bool HasDirectionalText(std::string_view text);

// The text wrapped in FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE when it
// has directional text, else the text unchanged. A pop of an isolate that the
// text never opened is dropped, so the text cannot end the wrapping early;
// embeddings and isolates the text leaves open end with the wrapping.
std::string IsolateDirection(std::string_view text);

// The text with the outer wrapping of IsolateDirection removed (a label
// read back for its name).
std::string StripDirectionIsolate(std::string_view text);

// True when the whole text is one isolate: it opens with LRI, RLI or FSI and
// the PDI that closes that isolate is its last character. Wrapping such a
// text again changes nothing of how it shows.
bool IsOneIsolate(std::string_view text);

// "name(number)" with the name isolated, or the number alone for no name.
std::string IsolatedNameWithNumber(std::string_view name, std::string_view number);

// The non-empty texts joined by the separator, each isolated ("company /
// team / title"): one text's direction never reorders the ones after it.
std::string JoinIsolated(std::initializer_list<std::string_view> texts, std::string_view separator);
