/*
 * Escapes text in one pass over its bytes; JsonEscape only gives AppendJsonEscaped an empty string
 * to append to.
 */
#include "json_text.h"

std::string JsonEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendJsonEscaped(out, text);
    return out;
}

void AppendJsonEscaped(std::string &out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // The bytes between two that need an escape go in as one run.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    // Adds what follows the last escape, or the whole text when nothing needed one.
    out.append(text.data() + run, text.size() - run);
}
