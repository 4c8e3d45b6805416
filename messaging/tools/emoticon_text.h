// The emoticon page is the version server's, not ours: it gets no method of
// the program. When the user clicks one of its text areas the program reads
// the chosen text itself and takes it as plain message text.
#pragma once

#include <string>

inline constexpr char kEmoticonPagePath[] = "/emoticon/emoticon1_1.html";
inline constexpr char kEmoticonTextElement[] = "selectedEmoticonText";

// "http://<authority>/emoticon/emoticon1_1.html".
std::string EmoticonPageUrl(const std::string &strAuthority);

// The script that answers the chosen text (the element's value or text).
std::string EmoticonReadScript();

// The page's text as a message text: invalid UTF-8 and control characters
// other than line breaks are dropped, line breaks become CR LF, and it is cut
// to the longest message (2000 bytes) without splitting a character.
std::string EmoticonPickText(const std::string &strPageText);
