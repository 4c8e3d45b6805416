// The call title a call memo keeps: the other party's name and the dashed
// number in brackets, the number on a line of its own ("name\r\n(number)")
// or right after the name ("name(number)", as the memo import writes it);
// or the number, or a fixed text, alone. The name is stored as it was typed
// (files and the service get it so) and isolated only where a window draws
// the title, so that a name holding right-to-left text cannot turn the
// number after it.
#pragma once

#include <string>
#include <string_view>

struct CallTitleSplit {
    std::string_view name; // the whole title when it holds no number in brackets
    std::string_view tail; // "\r\n(number)", "(number)", " (number)" or empty
};

// The name and what follows it: the number is the title's last bracketed
// part (a name may hold brackets of its own, a number never does).
CallTitleSplit SplitCallTitle(std::string_view title);

// The title as a window draws it: the name isolated (IsolateDirection)
// unless it is one isolate already, the rest as stored.
std::string IsolatedCallTitle(std::string_view title);
