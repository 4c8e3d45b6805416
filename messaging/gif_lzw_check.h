// Walks a GIF frame's LZW codes as wx's GIF decoder walks them, without
// writing pixels, so that a frame its decoder would give up on is refused
// before decoding. wx's decoder allocates the frame's pixels before it
// decodes them and keeps nothing of a frame that fails: every failed frame
// leaks its width times height bytes (up to the source pixel limit, some
// hundred megabytes) for each picture a user tries to attach.
// No wx here.
#pragma once

#include <cstddef>
#include <cstdint>

class GifLzwCheck {
public:
    enum class State { Reading, Done, Broken };

    // minCodeSize is the frame's code size byte (2 to 11); pixels its width
    // times height.
    GifLzwCheck(unsigned minCodeSize, std::uint64_t pixels);

    // The bytes of the frame's sub-blocks in order, without their length
    // bytes. Once Done or Broken, further bytes change nothing.
    State Feed(const unsigned char *data, std::size_t size);
    // After the last sub-block: data that ends without its end code is read
    // as far as it goes, as the decoder does.
    State Finish();

private:
    void Reset();
    State Code(unsigned code);

    const unsigned m_nMinCodeSize;
    const std::uint64_t m_nPixels;
    unsigned m_nCodeBits = 0;
    unsigned m_nNextFree = 0;
    int m_nLastCode = -1;
    std::uint32_t m_nBitBuffer = 0;
    unsigned m_nBitCount = 0;
    std::uint64_t m_nWritten = 0;
    State m_state = State::Reading;
    // The length of each code's string: literals 1, entries their prefix's
    // plus one.
    std::uint16_t m_length[4096] = {};
};
