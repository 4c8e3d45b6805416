#include "call_title.h"

#include "bidi_isolate.h"

CallTitleSplit SplitCallTitle(std::string_view title)
{
    const size_t open = title.rfind('(');
    if (open == std::string_view::npos || title.empty() || title.back() != ')')
        return {title, {}};
    // The line break, or the blank of a popup's "name (number)", goes with
    // the number.
    size_t cut = open;
    while (cut > 0 && (title[cut - 1] == ' ' || title[cut - 1] == '\r' || title[cut - 1] == '\n'))
        --cut;
    return {title.substr(0, cut), title.substr(cut)};
}

std::string IsolatedCallTitle(std::string_view title)
{
    const CallTitleSplit parts = SplitCallTitle(title);
    if (IsOneIsolate(parts.name))
        return std::string(title);
    return IsolateDirection(parts.name) + std::string(parts.tail);
}
