/*
 * Decodes a GIF's first frame into a shrunk RGB picture without holding the whole frame.
 * ReadHeader walks the blocks up to that frame, keeping its colours, transparent index and code
 * size, and leaves the input at the first data block. Decode reads on from there, so nothing may
 * move the input in between. It feeds the blocks to the LZW decoder, which hands colour indices
 * back through Indices; these fill m_rgb, and FinishRow passes each full row to the shrinker. The
 * row and column counters are not set back, so a reader decodes once.
 */
#include "gif_picture_reader.h"

#include "byte_order.h"
#include "picture_input.h"

#include <algorithm>

using byte_order::Le16;

GifPictureReader::GifPictureReader(PictureInput &input) : m_input(input) {}

bool GifPictureReader::ReadColours(int count, bool global)
{
    // Read into a local table first, so that a table cut short leaves the current colours as they
    // were.
    std::array<std::uint8_t, 256 * 3> colours{};
    if (!m_input.ReadExactly(colours.data(), std::size_t(count) * 3))
        return false;
    // A frame's own colours stand in for the screen's.
    if (!global || !m_bLocalColours) {
        m_colours = colours;
        m_nColours = count;
    }
    return true;
}

// Steps over a chain of blocks, each led by its length byte, until a length of 0 ends it.
bool GifPictureReader::SkipBlocks()
{
    for (;;) {
        unsigned char n = 0;
        if (!m_input.ReadExactly(&n, 1))
            return false;
        if (n == 0)
            return true;
        if (!m_input.Seek(m_input.Tell() + n))
            return false;
    }
}

bool GifPictureReader::ReadHeader(std::string &reason)
{
    unsigned char screen[13];
    if (!m_input.ReadExactly(screen, sizeof screen)) {
        reason = "GIF: no screen descriptor";
        return false;
    }
    if (screen[10] & 0x80) {
        // The low three bits give the table's size: 0 means 2 colours and 7 means 256, which just
        // fills the array.
        if (!ReadColours(2 << (screen[10] & 7), true)) {
            reason = "GIF: the colour table runs past the end";
            return false;
        }
    }
    for (;;) {
        unsigned char block = 0;
        if (!m_input.ReadExactly(&block, 1)) {
            reason = "GIF: no frame";
            return false;
        }
        if (block == 0x21) {
            unsigned char label = 0;
            if (!m_input.ReadExactly(&label, 1)) {
                reason = "GIF: an extension runs past the end";
                return false;
            }
            // Holds the length byte (4), the flags, two bytes of delay, the transparent index and
            // the closing 0. If several controls come before the frame, the last one counts.
            unsigned char control[6];
            if (label == 0xF9 && m_input.ReadExactly(control, 6) && control[0] == 4) {
                m_nTransparent = (control[1] & 1) ? control[4] : -1;
                if (control[5] == 0)
                    continue;
                reason = "GIF: a graphic control of another shape";
                return false;
            }
            // A graphic control gets here only when it is cut short or its length is not 4, and is
            // then refused, not skipped.
            if (label == 0xF9 || !SkipBlocks()) {
                reason = "GIF: an extension runs past the end";
                return false;
            }
            continue;
        }
        if (block != 0x2C) {
            reason = "GIF: a block of no known kind before the frame";
            return false;
        }
        unsigned char frame[9];
        if (!m_input.ReadExactly(frame, sizeof frame)) {
            reason = "GIF: the frame's descriptor runs past the end";
            return false;
        }
        // The frame's first four bytes, its position on the screen, are not used.
        m_size = {static_cast<int>(Le16(frame + 4)), static_cast<int>(Le16(frame + 6))};
        m_bInterlaced = (frame[8] & 0x40) != 0;
        if (frame[8] & 0x80) {
            m_bLocalColours = true;
            if (!ReadColours(2 << (frame[8] & 7), false)) {
                reason = "GIF: the frame's colour table runs past the end";
                return false;
            }
        }
        unsigned char codeSize = 0;
        if (!m_input.ReadExactly(&codeSize, 1) || codeSize < 2 || codeSize > 11 || m_size.width == 0 ||
            m_size.height == 0) {
            reason = "GIF: a frame of no pixels or no code size";
            return false;
        }
        m_nCodeSize = codeSize;
        return true;
    }
}

// Interlaced rows come as every eighth from 0, every eighth from 4, every
// fourth from 2, then every second from 1.
int GifPictureReader::RowAt(int line) const
{
    if (!m_bInterlaced)
        return line;
    const int h = m_size.height;
    const int pass1 = (h + 7) / 8, pass2 = (h + 3) / 8, pass3 = (h + 1) / 4;
    if (line < pass1)
        return line * 8;
    line -= pass1;
    if (line < pass2)
        return 4 + line * 8;
    line -= pass2;
    if (line < pass3)
        return 2 + line * 4;
    return 1 + (line - pass3) * 2;
}

// Leaves the old pixels in m_rgb: a following row must overwrite them all, or be filled with white
// first.
void GifPictureReader::FinishRow()
{
    m_shrinker->AddPixels(RowAt(m_nLine), 0, 1, m_rgb.data(), m_size.width);
    ++m_nLine;
    m_nColumn = 0;
}

void GifPictureReader::Indices(const unsigned char *indices, std::size_t count)
{
    // A batch may end in the middle of a row, as m_nColumn and m_nLine carry over to the next
    // call. Indices beyond the last row are ignored.
    for (std::size_t i = 0; i < count && m_nLine < m_size.height; ++i) {
        const int index = indices[i];
        std::uint8_t *p = m_rgb.data() + 3 * m_nColumn;
        // Tested before the colour table, so a transparent index turns white even if the table has
        // a colour for it.
        if (index == m_nTransparent) {
            p[0] = p[1] = p[2] = 255;
        } else if (index < m_nColours) {
            p[0] = m_colours[3 * index];
            p[1] = m_colours[3 * index + 1];
            p[2] = m_colours[3 * index + 2];
        } else if (m_nColours == 0) {
            // No colours at all: the indices as shades of grey.
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(index * 255 / ((1 << m_nCodeSize) - 1));
        } else {
            p[0] = p[1] = p[2] = 0;
        }
        if (++m_nColumn == m_size.width)
            FinishRow();
    }
}

MmsDecodeResult GifPictureReader::Decode(PictureSize target, RgbPicture &out, std::string &reason)
{
    m_shrinker.emplace(m_size, target);
    m_rgb.assign(std::size_t(m_size.width) * 3, 255);
    GifLzwCheck decoder(m_nCodeSize, std::uint64_t(m_size.width) * std::uint64_t(m_size.height), this);
    unsigned char block[255];
    GifLzwCheck::State state = GifLzwCheck::State::Reading;
    while (state == GifLzwCheck::State::Reading) {
        unsigned char n = 0;
        // The closing 0 block, the end of the input and a block cut short all end the data; Finish
        // then settles the state.
        if (!m_input.ReadExactly(&n, 1) || n == 0 || !m_input.ReadExactly(block, n)) {
            state = decoder.Finish();
            break;
        }
        state = decoder.Feed(block, n);
    }
    if (state == GifLzwCheck::State::Broken) {
        reason = "GIF: the frame's codes cannot be decoded";
        return MmsDecodeResult::Failed;
    }
    // Data that ends before the frame is full leaves the rest white. Only a
    // row inside the frame can be part filled: the pixel that completes a row
    // finishes it.
    if (m_nColumn > 0) {
        std::fill(m_rgb.begin() + 3 * std::ptrdiff_t{m_nColumn}, m_rgb.end(), std::uint8_t{255});
        FinishRow();
    }
    // The buffer still holds the last finished row, so it is whitened before it stands in for the
    // missing ones.
    std::fill(m_rgb.begin(), m_rgb.end(), std::uint8_t{255});
    while (m_nLine < m_size.height)
        FinishRow();
    out = m_shrinker->Result();
    m_shrinker.reset();
    return MmsDecodeResult::Decoded;
}
