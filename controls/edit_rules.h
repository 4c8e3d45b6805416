// What the edit box lets in, kept apart from wx so that table tests reach it
// without a display. Limits count bytes of code page 949, as the system's
// boxes always did: a Korean syllable takes two, and a character is never
// split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct EditRules {
    size_t maxBytes = 0;     // 0: no limit
    bool digitsOnly = false; // only '0' to '9' get in
};

bool HasEditRules(const EditRules &rules);

// The part of `insert` (typed or pasted, UTF-8) that goes into a box whose
// text outside the selection being replaced takes keptBytes: non-digits are
// dropped in digits-only mode, then the rest is cut at the byte limit.
std::string FitInsertion(size_t keptBytes, std::string_view insert, const EditRules &rules);

// A whole text brought within the rules: for text that reached the box past
// the key and paste checks (an input method's commit, a program's SetValue).
std::string EnforceEditRules(std::string_view text, const EditRules &rules);

// True when the text holds any character besides carriage returns and line
// feeds (the box then asks its parent to repaint under it).
bool HasVisibleText(std::string_view text);

// The text with every carriage return removed.
std::string RemoveCarriageReturns(std::string_view text);

// The selection packed as the right-button notice carries it: start in the
// low 16 bits, end in the high 16 bits.
intptr_t MakeSelectionParam(long start, long end);
