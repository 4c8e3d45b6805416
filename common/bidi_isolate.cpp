/*
 * Scans UTF-8 one code point at a time to find characters that can reorder a line and to wrap the
 * text holding them in an isolate of its own. Each scan steps by the length Decode reports, which
 * is at least one byte, so malformed input still moves forward and ends. The wrapping, the
 * stripping and the helpers that build labels share one pair of marks. No state is kept between
 * calls.
 */
#include "bidi_isolate.h"

#include <cstdint>

namespace {

// The code point at text[i] and its length in bytes; a byte that starts no
// valid sequence counts as one byte of its own (it changes no direction).
char32_t Decode(std::string_view text, size_t i, size_t &len)
{
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = b;
    if (b >= 0xF0 && b < 0xF8) {
        extra = 3;
        cp = b & 0x07;
    } else if (b >= 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if (b >= 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    }
    // A sequence running past the end is refused here, before its bytes are read: E2 81 at the end
    // of a text needs two more bytes and has one, so E2 counts alone.
    if ((b >= 0x80 && b < 0xC0) || b >= 0xF8 || (extra > 0 && i + extra >= text.size())) {
        len = 1;
        return b;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            len = 1;
            return b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    len = static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsIsolateOpener(char32_t cp)
{
    return cp >= 0x2066 && cp <= 0x2068; // LRI, RLI, FSI
}

bool ChangesDirection(char32_t cp)
{
    return (cp >= 0x0590 && cp <= 0x08FF)      // Hebrew, Arabic, Syriac, Thaana, N'Ko, ...
           || cp == 0x200F || cp == 0x061C     // RLM, ALM
           || (cp >= 0x202A && cp <= 0x202E)   // embeddings, overrides, their pop
           || (cp >= 0x2066 && cp <= 0x2069)   // isolates and their pop
           || (cp >= 0xFB1D && cp <= 0xFDFF)   // Hebrew and Arabic presentation forms
           || (cp >= 0xFE70 && cp <= 0xFEFF)
           || (cp >= 0x10800 && cp <= 0x10FFF) // right-to-left scripts of the SMP
           || (cp >= 0x1E800 && cp <= 0x1EFFF);
}

} // namespace

bool HasDirectionalText(std::string_view text)
{
    for (size_t i = 0, len = 0; i < text.size(); i += len)
        if (ChangesDirection(Decode(text, i, len)))
            return true;
    return false;
}

std::string IsolateDirection(std::string_view text)
{
    // Returning early keeps plain text byte for byte the same, without marks.
    if (!HasDirectionalText(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + kFirstStrongIsolate.size() + kPopDirectionalIsolate.size());
    out += kFirstStrongIsolate;
    // Depth of the isolates the text itself has opened so far; the wrapping's own opener is not
    // counted.
    int open = 0;
    for (size_t i = 0, len = 0; i < text.size(); i += len) {
        const char32_t cp = Decode(text, i, len);
        if (IsIsolateOpener(cp)) {
            ++open;
        } else if (cp == 0x2069) {
            // At depth zero this pop would close the wrapping. For PDI, RLI, x the first mark is
            // dropped, the opener raises the depth to 1, and the result is FSI, RLI, x, PDI, PDI.
            if (open == 0)
                continue;
            --open;
        }
        out.append(text.substr(i, len));
    }
    // The closing pop ends whatever the text left open inside the wrapping.
    for (; open > 0; --open)
        out += kPopDirectionalIsolate;
    out += kPopDirectionalIsolate;
    return out;
}

std::string StripDirectionIsolate(std::string_view text)
{
    if (text.size() >= kFirstStrongIsolate.size() + kPopDirectionalIsolate.size() &&
        text.substr(0, kFirstStrongIsolate.size()) == kFirstStrongIsolate &&
        text.substr(text.size() - kPopDirectionalIsolate.size()) == kPopDirectionalIsolate)
        return std::string(text.substr(kFirstStrongIsolate.size(),
                                       text.size() - kFirstStrongIsolate.size() - kPopDirectionalIsolate.size()));
    return std::string(text);
}

bool IsOneIsolate(std::string_view text)
{
    size_t len = 0;
    if (text.empty() || !IsIsolateOpener(Decode(text, 0, len)))
        return false;
    // The leading opener counts as depth 1. In FSI a PDI b FSI c PDI the depth is back at 0 after
    // a, before the end, so the answer is false although both ends look wrapped.
    int open = 1;
    for (size_t i = len; i < text.size(); i += len) {
        const char32_t cp = Decode(text, i, len);
        if (IsIsolateOpener(cp))
            ++open;
        else if (cp == 0x2069 && --open == 0)
            return i + len == text.size();
    }
    // The opening isolate was never closed.
    return false;
}

std::string IsolatedNameWithNumber(std::string_view name, std::string_view number)
{
    if (name.empty())
        return std::string(number);
    return IsolateDirection(name) + "(" + std::string(number) + ")";
}

std::string JoinIsolated(std::initializer_list<std::string_view> texts, std::string_view separator)
{
    std::string joined;
    for (const std::string_view text : texts) {
        if (text.empty())
            continue;
        // Tested on the result, not on the position, so an empty text leaves no stray separator:
        // A, empty, C with " / " gives "A / C".
        if (!joined.empty())
            joined += separator;
        joined += IsolateDirection(text);
    }
    return joined;
}
