// Writing a JPEG by hand, for the pictures the tests make: marker segments
// and the bits of entropy-coded data. No wx here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace large_pictures {

// Bits for a JPEG's entropy-coded data: most significant first, a zero
// byte stuffed after every 0xFF.
class JpegBitWriter {
public:
    explicit JpegBitWriter(std::FILE *out) : m_out(out) {}
    void Put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_byte = (m_byte << 1) | ((value >> i) & 1u);
            if (++m_count == 8)
                Flush();
        }
    }
    void Finish()
    {
        while (m_count != 0)
            Put(1, 1);
    }

private:
    void Flush()
    {
        std::fputc(int(m_byte), m_out);
        if (m_byte == 0xFF)
            std::fputc(0, m_out);
        m_byte = 0;
        m_count = 0;
    }
    std::FILE *m_out;
    unsigned m_byte = 0;
    int m_count = 0;
};

inline void JpegSegment(std::FILE *out, int marker, const std::vector<std::uint8_t> &data)
{
    const std::size_t length = data.size() + 2;
    const std::uint8_t head[4] = {0xFF, std::uint8_t(marker), std::uint8_t(length >> 8), std::uint8_t(length)};
    std::fwrite(head, 1, 4, out);
    std::fwrite(data.data(), 1, data.size(), out);
}

// The start of a progressive JPEG of 8-bit samples: its marker, a
// quantisation of 1 everywhere (a block's average is 8 times its mean less
// 128) and its frame of `components` colours, each 1 x 1 of that table.
inline void JpegProgressiveHead(std::FILE *out, int width, int height, int components)
{
    std::fputc(0xFF, out);
    std::fputc(0xD8, out);
    std::vector<std::uint8_t> dqt(65, 1);
    dqt[0] = 0;
    JpegSegment(out, 0xDB, dqt);
    std::vector<std::uint8_t> frame = {8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
                                       std::uint8_t(width), std::uint8_t(components)};
    for (int c = 1; c <= components; ++c)
        frame.insert(frame.end(), {std::uint8_t(c), 0x11, 0});
    JpegSegment(out, 0xC2, frame);
}

} // namespace large_pictures
