/*
 * Checks the fixed 16 bytes that open a PNG, then reads the two big-endian numbers after them; the
 * file version only fetches those 24 bytes and hands them on.
 */
#include "png_header.h"

#include <array>
#include <cstring>
#include <fstream>

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The first chunk's length (13) and type come right after the signature.
constexpr std::array<std::uint8_t, 8> kHeaderChunk{0, 0, 0, 13, 'I', 'H', 'D', 'R'};

// Each byte is widened before its shift, so a first byte of 0x80 or more stays unsigned. Bytes 0,
// 0, 1, 72 give 256 + 72 = 328.
std::uint32_t BigEndian(const std::uint8_t *p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

} // namespace

std::optional<PngSize> PngHeaderSize(const std::uint8_t *bytes, std::size_t count)
{
    if (bytes == nullptr || count < kPngHeaderBytes)
        return std::nullopt;
    if (std::memcmp(bytes, kSignature.data(), kSignature.size()) != 0 ||
        std::memcmp(bytes + 8, kHeaderChunk.data(), kHeaderChunk.size()) != 0)
        return std::nullopt;
    const std::uint32_t width = BigEndian(bytes + 16);
    const std::uint32_t height = BigEndian(bytes + 20);
    constexpr std::uint32_t kLimit = 0x7FFFFFFFu;
    // The upper limit also keeps both casts to int in range.
    if (width == 0 || height == 0 || width > kLimit || height > kLimit)
        return std::nullopt;
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PngSize> PngFileSize(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::array<char, kPngHeaderBytes> head{};
    // A file shorter than the header fails here, so a partly filled buffer is not parsed.
    if (!file.read(head.data(), head.size()))
        return std::nullopt;
    return PngHeaderSize(reinterpret_cast<const std::uint8_t *>(head.data()), head.size());
}
