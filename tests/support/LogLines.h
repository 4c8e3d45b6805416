// Counting the lines of a daily log in tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lines of the daily log ("[hh:mm:ss mmm] text\r\n") whose text begins with
// prefix; every line when prefix is empty.
inline int LinesBeginningWith(const std::string &log, std::string_view prefix)
{
    int n = 0;
    std::size_t begin = 0;
    for (std::size_t end; (end = log.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
        const std::string_view line(log.data() + begin, end - begin);
        const std::size_t text = line.find("] ");
        if (text != std::string_view::npos && line.substr(text + 2, prefix.size()) == prefix)
            ++n;
    }
    return n;
}
