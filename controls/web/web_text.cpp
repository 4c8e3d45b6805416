/*
 * Turns program values into text that an address or a script can hold, and service text into plain
 * lines. Page calls are built in layers: text arguments become string literals, integers go in as
 * digits, and the function name goes in raw after an identifier check. The checked form then wraps
 * that call in a test for the function. Everything works byte by byte and keeps no state between
 * calls.
 */
#include "web_text.h"

#include <cctype>
#include <cstdio>

std::string UrlEncode(const std::string &value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // The unsigned type keeps bytes from 0x80 up out of negative range for isalnum and the table
    // index. Byte 0xEA becomes "%EA", so a multi-byte character gives one triplet per byte.
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

namespace {

// Length of a "<br>", "<br/>" or "<br />" tag at pos, 0 when none is there.
size_t BrTagLength(const std::string &text, size_t pos)
{
    if (text.size() < pos + 3 || text[pos] != '<' || std::tolower(static_cast<unsigned char>(text[pos + 1])) != 'b' ||
        std::tolower(static_cast<unsigned char>(text[pos + 2])) != 'r')
        return 0;
    size_t i = pos + 3;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '/')
        ++i;
    // In "<br />" i stops at 5, on the ">", so the length is 6; "<break>" gives 0 and stays text.
    return i < text.size() && text[i] == '>' ? i + 1 - pos : 0;
}

} // namespace

std::string BrToLineBreaks(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = BrTagLength(text, i)) {
            out += '\n';
            i += n;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string JsStringLiteral(const std::string &text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        // Without "<" the literal cannot close a script element it is embedded in, as "</script>"
        // would.
        case '<': out += "\\u003C"; break;
        case '>': out += "\\u003E"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", c);
                out += buf;
            } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                        static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                // U+2028 and U+2029 take three bytes in UTF-8; the loop's own step skips the
                // third.
                i += 2;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

namespace {

// The name enters the script unescaped, so only ASCII-style names without a leading digit may
// pass.
bool IsIdentifier(const std::string &name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (const unsigned char c : name)
        if (!std::isalnum(c) && c != '_')
            return false;
    return true;
}

std::string JoinArgs(const std::vector<PageArg> &args)
{
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            out += ", ";
        if (const auto *n = std::get_if<int64_t>(&args[i]))
            out += std::to_string(*n);
        else
            out += JsStringLiteral(std::get<std::string>(args[i]));
    }
    return out;
}

} // namespace

std::string BuildPageCall(const std::string &function, const std::vector<PageArg> &args)
{
    if (!IsIdentifier(function))
        return {};
    return function + "(" + JoinArgs(args) + ")";
}

std::string BuildCheckedPageCall(const std::string &function, const std::vector<PageArg> &args)
{
    const std::string call = BuildPageCall(function, args);
    // A rejected name leaves a script that is just the number -202 and calls nothing.
    if (call.empty())
        return "-202";
    return "(function(){ if (typeof window." + function + " !== 'function') return '-202'; " + call +
           "; return '0'; })()";
}
