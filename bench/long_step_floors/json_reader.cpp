/*
 * Reads JSON by moving pointers over the caller's text and copies none of it until a value is
 * decoded. JsonObjectMembers and JsonArrayItems cut one level at a time into views; a nested value
 * comes out as one view, to be passed back in when its own members are wanted. JsonMember picks a
 * view by name, and JsonText or JsonNumber decodes it. The views point into the caller's text,
 * which must outlive them. Broken structure found on the way ends in a std::runtime_error.
 */
#include "json_reader.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace long_step_floors {

namespace {

// Callers lean on this not returning: SkipString, for one, would go on with a null quote.
[[noreturn]] void Unreadable(const char *what)
{
    throw std::runtime_error(std::string("an answer that does not read: ") + what);
}

const char *SkipSpace(const char *p, const char *end)
{
    // The result may be the end itself, so callers compare it with the end before they read a
    // character.
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
        ++p;
    return p;
}

// Past the closing quote of the string that begins at p: the first quote
// after it that an even run of backslashes stands before.
const char *SkipString(const char *p, const char *end)
{
    // Steps over the opening quote first, or it would be found as the closing one.
    for (++p;;) {
        const char *quote = static_cast<const char *>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        if (!quote)
            Unreadable("an unclosed string");
        // Backslashes pair up from the left, so an odd run escapes the quote and an even run is
        // only escaped backslashes. One before the quote means the search goes on; two mean the
        // string ends here.
        const char *run = quote;
        while (run > p && run[-1] == '\\')
            --run;
        if ((quote - run) % 2 == 0)
            return quote + 1;
        p = quote + 1;
    }
}

// Past the value that begins at p.
const char *SkipValue(const char *p, const char *end)
{
    if (p >= end)
        Unreadable("a missing value");
    if (*p == '"')
        return SkipString(p, end);
    if (*p == '{' || *p == '[') {
        // One depth counts braces and brackets alike: {"a":[1]} goes 1, 2, 1, 0 and ends past the
        // last brace. Strings are skipped whole, since a bracket inside one must not count.
        int depth = 0;
        while (p < end) {
            const char c = *p;
            if (c == '"') {
                p = SkipString(p, end);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return p + 1;
            ++p;
        }
        Unreadable("an unclosed object or array");
    }
    // A number or a literal has no closing mark of its own, so it lasts until a separator, a
    // closing bracket, white space or the end of the text.
    while (p < end && *p != ',' && *p != '}' && *p != ']' && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')
        ++p;
    return p;
}

void AppendUtf8(std::string &out, uint32_t code)
{
    // The ranges are those that fit in one, two, three and four bytes. 0xE9 takes two: 0xC0 | 3
    // and 0x80 | 0x29, that is C3 A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

uint32_t Hex4(const char *p, const char *end)
{
    // The length is tested before anything is read, and the parse must stop exactly four digits
    // on: "12G4" stops after two and is refused.
    uint32_t value = 0;
    if (end - p < 4 || std::from_chars(p, p + 4, value, 16).ptr != p + 4)
        Unreadable("a bad escape");
    return value;
}

} // namespace

void JsonObjectMembers(std::string_view object, JsonMembers &members)
{
    members.clear();
    const char *end = object.data() + object.size();
    const char *p = SkipSpace(object.data(), end);
    if (p >= end || *p != '{')
        Unreadable("not an object");
    p = SkipSpace(p + 1, end);
    // An empty object has to leave here, because the loop insists on a name.
    if (p < end && *p == '}')
        return;
    while (p < end) {
        if (*p != '"')
            Unreadable("a member without a name");
        const char *nameEnd = SkipString(p, end);
        // The end lies past the closing quote, so two characters come off: "type" spans 6 with its
        // quotes and leaves 4.
        const std::string_view name(p + 1, static_cast<size_t>(nameEnd - p - 2));
        p = SkipSpace(nameEnd, end);
        if (p >= end || *p != ':')
            Unreadable("a member without a value");
        p = SkipSpace(p + 1, end);
        const char *valueEnd = SkipValue(p, end);
        members.emplace_back(name, std::string_view(p, static_cast<size_t>(valueEnd - p)));
        p = SkipSpace(valueEnd, end);
        if (p < end && *p == ',') {
            p = SkipSpace(p + 1, end);
            continue;
        }
        if (p < end && *p == '}')
            return;
        Unreadable("an unclosed object");
    }
    // Reached when the text stops right after the opening brace or after a comma, as in {"a":1,
    Unreadable("an unclosed object");
}

void JsonArrayItems(std::string_view array, std::vector<std::string_view> &items)
{
    items.clear();
    const char *end = array.data() + array.size();
    const char *p = SkipSpace(array.data(), end);
    if (p >= end || *p != '[')
        Unreadable("not an array");
    p = SkipSpace(p + 1, end);
    if (p < end && *p == ']')
        return;
    while (p < end) {
        const char *valueEnd = SkipValue(p, end);
        items.emplace_back(p, static_cast<size_t>(valueEnd - p));
        p = SkipSpace(valueEnd, end);
        if (p < end && *p == ',') {
            p = SkipSpace(p + 1, end);
            continue;
        }
        if (p < end && *p == ']')
            return;
        Unreadable("an unclosed array");
    }
    Unreadable("an unclosed array");
}

std::string_view JsonMember(const JsonMembers &members, std::string_view name)
{
    // A linear search in written order, so the first of two members of one name wins. Names are
    // compared undecoded, escapes included.
    for (const auto &[member, value] : members)
        if (member == name)
            return value;
    // An empty view means absent; a member holding an empty string still has its two quotes in the
    // view.
    return {};
}

std::string JsonText(std::string_view value)
{
    // Only the bare literal is caught here: the string "null" still carries its quotes and is
    // decoded as text.
    if (value.empty() || value == "null")
        return {};
    if (value.front() != '"')
        return std::string(value);
    std::string text;
    // Decoding never lengthens the text (an escape of six characters gives at most three bytes, a
    // pair of twelve gives four), so this one allocation is enough.
    text.reserve(value.size());
    const char *p = value.data() + 1;
    const char *end = value.data() + value.size() - 1;
    while (p < end) {
        // Text between escapes is appended a whole run at a time.
        const char *run = p;
        p = static_cast<const char *>(std::memchr(p, '\\', static_cast<size_t>(end - p)));
        if (!p)
            p = end;
        text.append(run, p);
        if (p >= end)
            break;
        ++p;
        switch (p < end ? *p : '\0') {
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'u': {
            uint32_t code = Hex4(p + 1, end);
            // Leaves p on the last hex digit; the step at the foot of the loop moves past it.
            p += 4;
            // A high surrogate joins the low one escaped right after it: D83D and DE00 give
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The length test makes sure all six
            // characters of the second escape are there.
            if (code >= 0xD800 && code < 0xDC00 && end - p > 6 && p[1] == '\\' && p[2] == 'u') {
                const uint32_t low = Hex4(p + 3, end);
                if (low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    p += 6;
                }
            }
            AppendUtf8(text, code);
            break;
        }
        // The quote, the backslash and the slash stand for themselves.
        default: text += *p;
        }
        ++p;
    }
    return text;
}

int64_t JsonNumber(std::string_view value)
{
    if (!value.empty() && value.front() == '"')
        value = value.substr(1, value.size() - 2);
    // from_chars leaves this 0 when no number can be read, so an absent member and null both give
    // 0.
    int64_t number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

} // namespace long_step_floors
