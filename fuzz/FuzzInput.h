// Taking a fuzz input apart, and the check of a reader's promises.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzz {

// Takes an input apart: single bytes and little-endian numbers from the
// front, pieces split at a separator. Past the end it reads zeros and empty
// pieces, so any input is a valid one.
class InputReader {
public:
    InputReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint8_t Byte()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }
    uint32_t U32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(Byte()) << (8 * i);
        return value;
    }
    // What is left, whole.
    std::string_view Rest()
    {
        const std::string_view rest(reinterpret_cast<const char *>(m_data) + m_pos, m_size - m_pos);
        m_pos = m_size;
        return rest;
    }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The pieces of text between separators (the separator is dropped).
inline std::vector<std::string_view> SplitPieces(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            pieces.push_back(text);
            return pieces;
        }
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
}

// Ends the run when a reader broke a promise of its interface: libFuzzer
// and the replay report it like a crash, with the input.
inline void Require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
