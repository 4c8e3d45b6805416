#include "gif_lzw_check.h"

namespace {

constexpr unsigned kMaxCodes = 4096;
constexpr unsigned kMaxCodeBits = 12;
// The decoder's stack holds at most this many characters of one string.
constexpr unsigned kStackSize = kMaxCodes + 1;

} // namespace

GifLzwCheck::GifLzwCheck(unsigned minCodeSize, std::uint64_t pixels, Sink *sink)
    : m_nMinCodeSize(minCodeSize), m_nPixels(pixels), m_sink(sink)
{
    if (minCodeSize < 2 || minCodeSize > kMaxCodeBits - 1 || pixels == 0) {
        m_state = State::Broken;
        return;
    }
    for (unsigned code = 0; code < (1u << minCodeSize); ++code) {
        m_length[code] = 1;
        m_last[code] = m_first[code] = static_cast<unsigned char>(code);
    }
    Reset();
}

void GifLzwCheck::Reset()
{
    m_nCodeBits = m_nMinCodeSize + 1;
    m_nNextFree = (1u << m_nMinCodeSize) + 2;
    m_nLastCode = -1;
}

GifLzwCheck::State GifLzwCheck::Feed(const unsigned char *data, std::size_t size)
{
    for (std::size_t i = 0; i < size && m_state == State::Reading; ++i) {
        m_nBitBuffer |= std::uint32_t{data[i]} << m_nBitCount;
        m_nBitCount += 8;
        while (m_state == State::Reading && m_nBitCount >= m_nCodeBits) {
            const unsigned code = m_nBitBuffer & ((1u << m_nCodeBits) - 1);
            m_nBitBuffer >>= m_nCodeBits;
            m_nBitCount -= m_nCodeBits;
            m_state = Code(code);
        }
    }
    return m_state;
}

GifLzwCheck::State GifLzwCheck::Finish()
{
    if (m_state == State::Reading)
        m_state = State::Done;
    return m_state;
}

void GifLzwCheck::Emit(unsigned code)
{
    // The string is built from its end, along its prefixes.
    const unsigned length = m_length[code];
    for (unsigned at = length; at-- > 0;) {
        m_string[at] = m_last[code];
        code = m_prefix[code];
    }
    m_sink->Indices(m_string, length);
}

GifLzwCheck::State GifLzwCheck::Code(unsigned code)
{
    const unsigned clear = 1u << m_nMinCodeSize;
    if (code == clear + 1)
        return State::Done;
    if (code == clear) {
        Reset();
        return State::Reading;
    }
    // A code past the next free one, or one not yet defined right after a
    // clear, makes the decoder build later strings from table entries never
    // written: what it does then depends on leftover memory.
    if (code > m_nNextFree || (code == m_nNextFree && m_nLastCode < 0))
        return State::Broken;
    const unsigned length = code == m_nNextFree ? m_length[m_nLastCode] + 1u : m_length[code];
    if (length >= kStackSize)
        return State::Broken;
    if (m_nLastCode >= 0) {
        // A full table must be cleared before the next entry.
        if (m_nNextFree >= kMaxCodes)
            return State::Broken;
        m_length[m_nNextFree] = static_cast<std::uint16_t>(m_length[m_nLastCode] + 1u);
        m_prefix[m_nNextFree] = static_cast<std::uint16_t>(m_nLastCode);
        m_first[m_nNextFree] = m_first[m_nLastCode];
        // The new string ends with the first index of the code read, which
        // for the next free code itself is its prefix's first.
        m_last[m_nNextFree] = code == m_nNextFree ? m_first[m_nLastCode] : m_first[code];
        ++m_nNextFree;
        if (m_nNextFree == (1u << m_nCodeBits) && m_nCodeBits < kMaxCodeBits)
            ++m_nCodeBits;
    }
    m_nLastCode = static_cast<int>(code);
    if (m_sink != nullptr)
        Emit(code);
    // The decoder stops once the frame is full; what follows is never read.
    m_nWritten += length;
    return m_nWritten >= m_nPixels ? State::Done : State::Reading;
}
