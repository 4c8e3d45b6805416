// When the conversation's search runs. The search box shows a cue text while
// empty; a press then is no search at all, so the page keeps following the
// service's events.
#pragma once

#include <string>

inline constexpr const char *kChatSearchCue = "문자 내용 검색";

// The words to search for; empty when the box holds only the cue text or
// white space (no search runs, and live updates go on).
std::string ChatSearchWords(const std::string &boxText);
