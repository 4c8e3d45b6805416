// A PNG's picture size read from its first bytes (signature and IHDR chunk),
// without decoding it: windows lay out by a skin's size long before, or
// without ever, drawing it. No wx here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct PngSize {
    int width = 0;
    int height = 0;
};

// The first kPngHeaderBytes of a file are enough.
inline constexpr std::size_t kPngHeaderBytes = 24;

// The size the header gives; nothing when the bytes are not a PNG's start or
// give a size of zero or past PNG's own limit (2^31 - 1).
std::optional<PngSize> PngHeaderSize(const std::uint8_t *bytes, std::size_t count);
// The same read from a file; nothing when it cannot be read.
std::optional<PngSize> PngFileSize(const std::string &path);
