// LIKE patterns built from what the user typed: the user's '%' and '_'
// match only themselves. Use with "LIKE ? ESCAPE '\'".
#pragma once

#include <string>
#include <string_view>

inline std::string EscapeLike(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// "%text%": contains.
inline std::string LikeContains(std::string_view text) { return "%" + EscapeLike(text) + "%"; }
// "text%": begins with.
inline std::string LikeStartsWith(std::string_view text) { return EscapeLike(text) + "%"; }
