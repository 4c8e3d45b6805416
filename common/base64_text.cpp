#include "base64_text.h"

#include <array>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> MakeReverse()
{
    std::array<int8_t, 256> table{};
    for (auto &v : table)
        v = kNotInAlphabet;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr std::array<int8_t, 256> kReverse = MakeReverse();

} // namespace

std::string Base64Encode(const uint8_t *data, std::size_t size)
{
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (const std::size_t rest = size - i; rest > 0) {
        uint32_t n = uint32_t{data[i]} << 16;
        if (rest == 2)
            n |= uint32_t{data[i + 1]} << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

// Decodes text's quads into out, front to back; out may be text's own
// bytes, as no quad writes past where it was read. The number of bytes
// written, or nullopt for a text that is not canonical Base64.
std::optional<std::size_t> DecodeQuads(std::string_view text, uint8_t *out)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last) {
            pad = text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
        }
        uint32_t quad = 0;
        for (int k = 0; k < 4; ++k) {
            if (k >= 4 - pad) {
                quad <<= 6;
                continue;
            }
            const int8_t v = kReverse[static_cast<uint8_t>(text[i + k])];
            if (v == kNotInAlphabet)
                return std::nullopt; // '=' inside the text lands here too
            quad = (quad << 6) | static_cast<uint32_t>(v);
        }
        // Bits below the last whole byte must be zero in the canonical form.
        if ((pad == 1 && (quad & 0xFF) != 0) || (pad == 2 && (quad & 0xFFFF) != 0))
            return std::nullopt;
        out[n++] = static_cast<uint8_t>(quad >> 16);
        if (pad < 2)
            out[n++] = static_cast<uint8_t>(quad >> 8);
        if (pad < 1)
            out[n++] = static_cast<uint8_t>(quad);
    }
    return n;
}

} // namespace

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text)
{
    std::vector<uint8_t> out(text.size() / 4 * 3);
    const auto n = DecodeQuads(text, out.data());
    if (!n)
        return std::nullopt;
    out.resize(*n);
    return out;
}

bool Base64DecodeInPlace(std::string &text)
{
    const auto n = DecodeQuads(text, reinterpret_cast<uint8_t *>(text.data()));
    if (!n) {
        text.clear();
        return false;
    }
    text.resize(*n);
    return true;
}
