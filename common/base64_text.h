// Base64 (RFC 4648, standard alphabet, "=" padding) for the binary data the
// service hands over as text, such as a recording's audio.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string Base64Encode(const uint8_t *data, std::size_t size);
inline std::string Base64Encode(const std::vector<uint8_t> &data)
{
    return Base64Encode(data.data(), data.size());
}

// Strict: a character outside the alphabet (white space included), a length
// that is not a multiple of four, padding anywhere but at the end, or padding
// bits that are not zero give nullopt, never bytes made of garbage.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// The same decoding into text's own buffer, for a large text that should
// not be held twice: text becomes the bytes. False (and text empty) for a
// text Base64Decode refuses.
bool Base64DecodeInPlace(std::string &text);
