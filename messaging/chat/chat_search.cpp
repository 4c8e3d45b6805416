/*
 * Reduces the search box's text to the trimmed words to look for, or to nothing when it is blank
 * or shows the cue.
 */
#include "chat_search.h"

#include <algorithm>
#include <cctype>

std::string ChatSearchWords(const std::string &boxText)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(boxText.begin(), boxText.end(), notSpace);
    const auto last = std::find_if(boxText.rbegin(), boxText.rend(), notSpace).base();
    // For blank text first is the end and last the beginning, an invalid range for the string
    // below.
    if (first >= last)
        return {};
    std::string words(first, last);
    std::string lower = words;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == kChatSearchCue ? std::string() : words;
}
