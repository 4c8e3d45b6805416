// Bytes of the pictures the tests write by hand. No wx here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace large_pictures {

inline void PutLe16(std::vector<std::uint8_t> &out, int v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

inline void PutLe32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    PutLe16(out, int(v & 0xFFFF));
    PutLe16(out, int(v >> 16));
}

inline bool WriteBytes(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return static_cast<bool>(out);
}

// Data cut into a GIF's sub-blocks of at most 255 bytes, each after its
// length, and the terminator.
inline void PutGifSubBlocks(std::vector<std::uint8_t> &out, const std::vector<std::uint8_t> &data)
{
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(std::uint8_t(n));
        out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
    }
    out.push_back(0);
}

// The LZW codes of a GIF frame packed into bytes, least significant bit
// first, each as wide as a decoder reads it then (3 bits after a clear of
// code size 2, up to 12).
class GifCodePacker {
public:
    explicit GifCodePacker(std::vector<std::uint8_t> &out) : m_out(out) {}
    void Put(unsigned code)
    {
        m_nBuffer |= std::uint32_t(code) << m_nBits;
        m_nBits += m_nWidth;
        while (m_nBits >= 8) {
            m_out.push_back(std::uint8_t(m_nBuffer));
            m_nBuffer >>= 8;
            m_nBits -= 8;
        }
    }
    unsigned Width() const { return m_nWidth; }
    void SetWidth(unsigned width) { m_nWidth = width; }
    // After the last code: its bits that fill no byte.
    void Finish()
    {
        if (m_nBits > 0)
            m_out.push_back(std::uint8_t(m_nBuffer));
        m_nBuffer = 0;
        m_nBits = 0;
    }

private:
    std::vector<std::uint8_t> &m_out;
    unsigned m_nWidth = 3;
    std::uint32_t m_nBuffer = 0;
    unsigned m_nBits = 0;
};

// A bitmap's file and information headers (a height below 0 for one top
// down), followed by the first `colours` of the quadrants' colours as its
// palette.
std::vector<std::uint8_t> BmpHeaders(int width, int height, int bits, int compression, std::uint32_t dataBytes,
                                     int colours);

} // namespace large_pictures
