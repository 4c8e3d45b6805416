/*
 * Turns a bitmap into a shrunk RGB picture while holding one row at a time. ReadHeader must
 * succeed first: it settles the size, the bit depth, the palette or colour masks, and where the
 * pixels start. Decode then seeks there and has each stored row turned into RGB bytes in m_rgb,
 * through Unpacked for plain rows or ReadRunLengths for coded ones. Deliver passes that row to
 * m_shrinker under its place in the picture. Decode sets up the shrinker and the row buffers, so
 * the row methods work only inside it.
 */
#include "bmp_picture_reader.h"

#include "byte_order.h"
#include "picture_input.h"

#include <algorithm>
#include <cstdlib>

using byte_order::Le16;
using byte_order::Le32;

BmpPictureReader::BmpPictureReader(PictureInput &input) : m_input(input) {}

// Splits a colour mask into a shift and a largest value: 0x7C00 gives shift 10 and max 31. An
// empty mask returns early, as the search for its lowest set bit would never end.
BmpPictureReader::Mask BmpPictureReader::MaskOf(std::uint32_t bits)
{
    Mask mask;
    mask.bits = bits;
    if (bits == 0)
        return mask;
    while (((bits >> mask.shift) & 1u) == 0)
        ++mask.shift;
    mask.max = bits >> mask.shift;
    // Only the mask's lowest run of bits counts, as a colour's value.
    while ((mask.max & (mask.max + 1)) != 0)
        mask.max >>= 1;
    return mask;
}

std::uint8_t BmpPictureReader::Mask::Of(std::uint32_t pixel) const
{
    // An empty mask has max 0; leaving here keeps it out of the division below.
    if (max == 0)
        return 0;
    const std::uint32_t value = (pixel >> shift) & max;
    // Scales to 0..255, adding half of max to round: 16 of 31 gives (4080 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((value * 255u + max / 2) / max);
}

bool BmpPictureReader::ReadHeader(std::string &reason)
{
    // Zero-filled, so fields that a short header lacks read as 0. There is room for the 14-byte
    // file header and the first 124 bytes of the bitmap header, whose own length is the last thing
    // in the first read.
    std::uint8_t h[14 + 124] = {};
    if (!m_input.ReadExactly(h, 18)) {
        reason = "BMP: no header";
        return false;
    }
    m_nDataAt = Le32(h + 10);
    const std::uint32_t dib = Le32(h + 14);
    const std::size_t headerBytes = std::min<std::size_t>(dib, 124);
    if ((dib != 12 && dib < 40) || !m_input.ReadExactly(h + 18, headerBytes - 4)) {
        reason = "BMP: a header of no known size";
        return false;
    }
    std::uint64_t colours = 0;
    unsigned paletteEntry = 4;
    if (dib == 12) {
        m_size = {static_cast<int>(Le16(h + 18)), static_cast<int>(Le16(h + 20))};
        m_nBits = Le16(h + 24);
        paletteEntry = 3;
    } else {
        // A negative height means the rows come top down. The magnitude is taken in 64 bits
        // because the lowest 32-bit value has no positive counterpart in 32.
        const auto height = static_cast<std::int32_t>(Le32(h + 22));
        m_bTopDown = height < 0;
        m_size = {static_cast<int>(Le32(h + 18)), static_cast<int>(std::llabs(height))};
        m_nBits = Le16(h + 28);
        m_nCompression = Le32(h + 30);
        colours = Le32(h + 46);
    }
    if (m_size.width <= 0 || m_size.height <= 0 || m_size.width >= 1 << 24 || m_size.height >= 1 << 24) {
        reason = "BMP: a bitmap of no pixels";
        return false;
    }
    const bool masks = m_nCompression == 3 || m_nCompression == 6;
    const bool runs = m_nCompression == 1 || m_nCompression == 2;
    const bool plain = m_nCompression == 0 && (m_nBits == 1 || m_nBits == 4 || m_nBits == 8 || m_nBits == 16 ||
                                               m_nBits == 24 || m_nBits == 32);
    const bool known = plain || (m_nCompression == 1 && m_nBits == 8) || (m_nCompression == 2 && m_nBits == 4) ||
                       (masks && (m_nBits == 16 || m_nBits == 32));
    // Run lengths only go from the bottom up.
    if (!known || (runs && m_bTopDown)) {
        reason = "BMP: a bitmap of no known kind";
        return false;
    }
    if (masks) {
        // A plain header is followed by the masks; the later headers hold them.
        std::uint8_t m[16] = {};
        // A 40-byte header ends at file offset 54, just where the input now stands, so the next
        // read gets the masks.
        if (dib == 40) {
            if (!m_input.ReadExactly(m, m_nCompression == 6 ? 16 : 12)) {
                reason = "BMP: its colour masks run past the end";
                return false;
            }
        } else {
            std::copy(h + 54, h + 70, m);
        }
        m_red = MaskOf(Le32(m));
        m_green = MaskOf(Le32(m + 4));
        m_blue = MaskOf(Le32(m + 8));
        // Alpha counts only for compression 6 or a header of at least 56 bytes; otherwise the
        // empty mask switches it off in Decode and Unpacked.
        m_alpha = MaskOf(m_nCompression == 6 || dib >= 56 ? Le32(m + 12) : 0);
    } else if (m_nBits == 16) {
        m_red = MaskOf(0x7C00);
        m_green = MaskOf(0x03E0);
        m_blue = MaskOf(0x001F);
    } else if (m_nBits == 32) {
        // The top byte is left out and m_alpha stays empty, so these pixels are taken as opaque.
        m_red = MaskOf(0x00FF0000);
        m_green = MaskOf(0x0000FF00);
        m_blue = MaskOf(0x000000FF);
    }
    if (m_nBits <= 8) {
        // Sought by the header's stated length, since a header longer than 124 bytes has not been
        // read to its end.
        if (!m_input.Seek(14 + std::uint64_t{dib})) {
            reason = "BMP: the palette runs past the end";
            return false;
        }
        // A count of 0 means a full table and a larger one is cut down: at 4 bits both give 16.
        // This also keeps the writes inside m_palette; entries that a shorter table leaves out
        // stay black.
        if (colours == 0 || colours > (1u << m_nBits))
            colours = 1u << m_nBits;
        std::uint8_t entry[4];
        for (std::uint64_t i = 0; i < colours; ++i) {
            if (!m_input.ReadExactly(entry, paletteEntry)) {
                reason = "BMP: the palette runs past the end";
                return false;
            }
            // The file holds blue, green, red, while m_palette holds red first; a fourth byte is
            // dropped.
            m_palette[3 * i] = entry[2];
            m_palette[3 * i + 1] = entry[1];
            m_palette[3 * i + 2] = entry[0];
        }
    }
    return true;
}

void BmpPictureReader::Deliver(int line)
{
    // Bottom-up bitmaps hold their last row first.
    const int y = m_bTopDown ? line : m_size.height - 1 - line;
    m_shrinker->AddPixels(y, 0, 1, m_rgb.data(), m_size.width);
}

// An index is one byte and m_palette has 256 entries, so even an index beyond the file's own
// colours stays inside the table.
void BmpPictureReader::PaletteRow(const std::uint8_t *indices)
{
    std::uint8_t *out = m_rgb.data();
    for (int x = 0; x < m_size.width; ++x, out += 3) {
        const std::uint8_t *colour = m_palette.data() + 3 * indices[x];
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
    }
}

void BmpPictureReader::Unpacked(const std::uint8_t *row)
{
    const int w = m_size.width;
    if (m_nBits <= 8) {
        const unsigned perByte = 8 / m_nBits, mask = (1u << m_nBits) - 1;
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel sits in the highest bits: at 1 bit, x = 9 lies in byte 1 with
            // shift 8 - (1 + 1) = 6.
            const unsigned shift = 8 - m_nBits * (1 + unsigned(x) % perByte);
            m_indices[std::size_t(x)] = static_cast<std::uint8_t>((row[unsigned(x) / perByte] >> shift) & mask);
        }
        PaletteRow(m_indices.data());
        return;
    }
    if (m_nBits == 24) {
        for (int x = 0; x < w; ++x) {
            m_rgb[3 * x] = row[3 * x + 2];
            m_rgb[3 * x + 1] = row[3 * x + 1];
            m_rgb[3 * x + 2] = row[3 * x];
        }
        return;
    }
    // Decode gives m_rgba its room by this same test, so the two must stay alike.
    const bool alpha = m_alpha.bits != 0;
    for (int x = 0; x < w; ++x) {
        const std::uint32_t pixel = m_nBits == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
        std::uint8_t *p = alpha ? m_rgba.data() + 4 * x : m_rgb.data() + 3 * x;
        p[0] = m_red.Of(pixel);
        p[1] = m_green.Of(pixel);
        p[2] = m_blue.Of(pixel);
        if (alpha)
            p[3] = m_alpha.Of(pixel);
    }
    if (alpha)
        FlattenOnWhite(m_rgba.data(), m_rgb.data(), w);
}

// Runs of one index, literal runs, row ends, jumps and the bitmap's end;
// pixels a jump passes over, and rows after an early end, stay the first
// palette colour.
void BmpPictureReader::ReadRunLengths()
{
    const int w = m_size.width;
    const bool four = m_nBits == 4;
    int line = 0, x = 0;
    std::fill(m_indices.begin(), m_indices.end(), std::uint8_t{0});
    // Hands over the row as it stands, then clears it to index 0 for the next. Callers must first
    // check that line is below the height.
    const auto endRow = [&] {
        PaletteRow(m_indices.data());
        Deliver(line++);
        std::fill(m_indices.begin(), m_indices.end(), std::uint8_t{0});
        x = 0;
    };
    std::uint8_t pair[2], literal[256];
    while (line < m_size.height && m_input.ReadExactly(pair, 2)) {
        if (pair[0] > 0) {
            // A run stops at the right edge instead of going on in the next row. At 4 bits the
            // halves of the byte take turns: length 5 with 0x3A gives 3, 10, 3, 10, 3.
            for (int i = 0; i < pair[0] && x < w; ++i, ++x)
                m_indices[std::size_t(x)] = four ? ((i & 1) ? pair[1] & 15 : pair[1] >> 4) : pair[1];
            continue;
        }
        if (pair[1] == 0) {
            endRow();
        } else if (pair[1] == 1) {
            break;
        } else if (pair[1] == 2) {
            std::uint8_t jump[2];
            if (!m_input.ReadExactly(jump, 2))
                break;
            for (int rows = 0; rows < jump[1] && line < m_size.height; ++rows) {
                // endRow puts x back to 0, but a jump down keeps its column.
                const int keep = x;
                endRow();
                x = keep;
            }
            x = std::min(w, x + jump[0]);
        } else {
            const int count = pair[1];
            const int bytes = four ? (count + 1) / 2 : count;
            // Literals are padded to an even number of bytes: 5 pixels at 4 bits fill 3 bytes, and
            // 4 are read. The longest, 255 bytes plus one, just fits the buffer.
            if (!m_input.ReadExactly(literal, std::size_t(bytes + (bytes & 1))))
                break;
            for (int i = 0; i < count && x < w; ++i, ++x)
                m_indices[std::size_t(x)] = four ? ((i & 1) ? literal[i / 2] & 15 : literal[i / 2] >> 4) : literal[i];
        }
    }
    // This also delivers a row left unfinished by the end code or by input that stops early.
    while (line < m_size.height)
        endRow();
}

MmsDecodeResult BmpPictureReader::Decode(PictureSize target, RgbPicture &out, std::string &reason)
{
    m_shrinker.emplace(m_size, target);
    m_rgb.assign(std::size_t(m_size.width) * 3, 0);
    m_rgba.assign(m_alpha.bits != 0 ? std::size_t(m_size.width) * 4 : 0, 0);
    m_indices.assign(std::size_t(m_size.width), 0);
    if (!m_input.Seek(m_nDataAt)) {
        reason = "BMP: the pixels lie past the end";
        return MmsDecodeResult::Failed;
    }
    if (m_nCompression == 1 || m_nCompression == 2) {
        ReadRunLengths();
    } else {
        // Stored rows are padded to 4 bytes: 5 pixels at 24 bits make 120 bits, and 151 / 32 gives
        // 4 words, or 16 bytes.
        const std::size_t stride = (std::size_t(m_size.width) * m_nBits + 31) / 32 * 4;
        std::vector<std::uint8_t> row(stride, 0);
        for (int line = 0; line < m_size.height; ++line) {
            // The last row may lack its padding; a row cut short keeps zeros.
            const std::size_t got = m_input.Read(row.data(), stride);
            std::fill(row.begin() + static_cast<std::ptrdiff_t>(got), row.end(), std::uint8_t{0});
            Unpacked(row.data());
            Deliver(line);
        }
    }
    out = m_shrinker->Result();
    m_shrinker.reset();
    return MmsDecodeResult::Decoded;
}
