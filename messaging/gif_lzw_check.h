// Walks a GIF frame's LZW codes, so that a frame the decoder would give up
// on is refused before anything is decoded; given a sink, the same walk is
// the decoder and hands out the colour indices it decodes. The rules are
// strict where decoders differ: a code past the next free one, a code that
// names the next free one right after a clear, and a new entry once the
// table is full (instead of a clear) all break the frame.
// No wx here.
#pragma once

#include <cstddef>
#include <cstdint>

class GifLzwCheck {
public:
    enum class State { Reading, Done, Broken };

    // Takes the decoded indices, a string of them at a time; the last may
    // run past the frame's pixels.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void Indices(const unsigned char *indices, std::size_t count) = 0;
    };

    // minCodeSize is the frame's code size byte (2 to 11); pixels its width
    // times height. Without a sink only the codes are walked.
    GifLzwCheck(unsigned minCodeSize, std::uint64_t pixels, Sink *sink = nullptr);

    // The bytes of the frame's sub-blocks in order, without their length
    // bytes. Once Done or Broken, further bytes change nothing.
    State Feed(const unsigned char *data, std::size_t size);
    // After the last sub-block: data that ends without its end code is read
    // as far as it goes, as the decoder does.
    State Finish();

private:
    void Reset();
    State Code(unsigned code);

    void Emit(unsigned code);

    const unsigned m_nMinCodeSize;
    const std::uint64_t m_nPixels;
    Sink *const m_sink;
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
    // Each entry's string as its prefix entry and last index, for the sink.
    std::uint16_t m_prefix[4096] = {};
    unsigned char m_last[4096] = {};
    unsigned char m_first[4096] = {};
    unsigned char m_string[4096] = {};
};
