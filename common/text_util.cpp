#include "text_util.h"

#include "cp949.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>

namespace {
// Shown in place of a number; they must never be split like one.
constexpr char kWithheldNumberText[] = "발신번호 표시 제한된 전화";
constexpr char kNoNumberText[] = "전화번호 정보를 불러오지 못했습니다.";

constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Length of the area code at the start of a number: 2 for Seoul (02), 3 for
// every other code starting 01..09 (010, 031, 070 ...), 0 when there is none.
size_t AreaCodeLength(const std::string& number)
{
    if (number.size() < 2 || number[0] != '0' || number[1] < '1' || number[1] > '9')
        return 0;
    return number[1] == '2' ? 2 : 3;
}
}  // namespace

std::string GetDigitsOnly(const std::string& text)
{
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

int64_t DigitsNumber(std::string_view text)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            continue;
        const int digit = c - '0';
        if (value > (kMax - digit) / 10)
            return kMax;
        value = value * 10 + digit;
    }
    return value;
}

int DigitsValue(std::string_view text)
{
    return static_cast<int>(std::min<int64_t>(DigitsNumber(text), std::numeric_limits<int>::max()));
}

std::string FormatPhoneNumber(const std::string& number)
{
    if (number == kWithheldNumberText || number == kNoNumberText)
        return number;

    // Lengths and positions count code-page-949 bytes; a character that a
    // position falls inside goes to the part after it, so that a text shown
    // in place of a number ("발신번호 표시 제한") is never split.
    const size_t length = Cp949ByteLength(number);
    const auto splitAt = [&](size_t bytes) { return Cp949Cut(number, bytes).size(); };
    const auto join = [&](std::initializer_list<size_t> cuts) {
        std::string out;
        size_t from = 0;
        for (const size_t to : cuts) {
            out.append(number, from, to - from);
            out += '-';
            from = to;
        }
        return out.append(number, from, std::string::npos);
    };
    const size_t area = AreaCodeLength(number);
    if (area == 0)
        return length >= 5 ? join({splitAt(4)}) : number;
    if (length >= 12)
        return join({splitAt(area), splitAt(area + 4)});
    if (length >= 8)
        return join({splitAt(area), splitAt(length - 4)});
    if (length >= 4)
        return join({splitAt(area)});
    return number;
}

int GetValidPhonePriority(int preferred, const std::string& mobile, const std::string& office,
                          const std::string& home, const std::string& fax)
{
    const std::string* const numbers[] = {&mobile, &office, &home, &fax};
    if (preferred >= 1 && preferred <= 4 && !numbers[preferred - 1]->empty())
        return preferred;
    for (int i = 0; i < 4; ++i) {
        if (!numbers[i]->empty())
            return i + 1;
    }
    return 0;
}

namespace {

std::string WithLineBreaks(std::string_view text, std::string_view lineBreak)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        out += lineBreak;
    }
    return out;
}

} // namespace

std::string CrLfLineBreaks(std::string_view text)
{
    return WithLineBreaks(text, "\r\n");
}

std::string LfLineBreaks(std::string_view text)
{
    return WithLineBreaks(text, "\n");
}

std::string ReplaceCrLf(std::string_view text, std::string_view with)
{
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0;;) {
        const size_t found = text.find("\r\n", pos);
        out.append(text.substr(pos, found - pos));
        if (found == std::string_view::npos)
            return out;
        out.append(with);
        pos = found + 2;
    }
}

std::string Int64ToString(int64_t value)
{
    return std::to_string(value);
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

// Program text is UTF-8 on this platform already, so no code page conversion
// is left to do. What remains is the promise that a page never receives
// malformed UTF-8 (a cut multibyte character, a stray byte from a CP949 file):
// each ill-formed sequence becomes one U+FFFD, as browsers decode it.
std::string AnsiToUtf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    std::string out;
    out.reserve(size);

    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }

        // Continuation bytes needed, and the range allowed for the first one
        // (narrowed to exclude overlong forms, surrogates and values above
        // U+10FFFF).
        size_t needed = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            out += kReplacementCharacter;
            ++i;
            continue;
        }

        size_t taken = 1;
        while (taken <= needed && i + taken < size) {
            const unsigned char b = bytes[i + taken];
            const bool fits = taken == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
            if (!fits)
                break;
            ++taken;
        }
        if (taken == needed + 1)
            out.append(text, i, taken);
        else
            out += kReplacementCharacter;
        i += taken;
    }
    return out;
}
