#include "gif_lzw_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Packs codes least significant bit first, each in the width the encoder
// uses at that point: one bit more than the code size, growing when the
// next free code reaches the width's end, back after a clear.
std::vector<unsigned char> PackCodes(unsigned minCodeSize, const std::vector<unsigned> &codes)
{
    const unsigned clear = 1u << minCodeSize;
    std::vector<unsigned char> out;
    std::uint32_t buffer = 0;
    unsigned bits = 0, width = minCodeSize + 1, nextFree = clear + 2;
    bool afterClear = true;
    for (const unsigned code : codes) {
        buffer |= code << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(static_cast<unsigned char>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
        if (code == clear) {
            width = minCodeSize + 1;
            nextFree = clear + 2;
            afterClear = true;
            continue;
        }
        if (!afterClear && nextFree < 4096 && ++nextFree == (1u << width) && width < 12)
            ++width;
        afterClear = false;
    }
    if (bits > 0)
        out.push_back(static_cast<unsigned char>(buffer & 0xFF));
    return out;
}

GifLzwCheck::State Check(unsigned minCodeSize, std::uint64_t pixels, const std::vector<unsigned> &codes)
{
    const std::vector<unsigned char> bytes = PackCodes(minCodeSize, codes);
    GifLzwCheck check(minCodeSize, pixels);
    // Fed in pieces of at most 3 bytes, as sub-blocks cut codes anywhere.
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - at);
        if (check.Feed(bytes.data() + at, n) != GifLzwCheck::State::Reading)
            break;
    }
    return check.Finish();
}

std::vector<unsigned> Repeat(unsigned code, std::size_t times)
{
    return std::vector<unsigned>(times, code);
}

std::vector<unsigned> Join(std::vector<unsigned> a, const std::vector<unsigned> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(GifLzwCheck, RefusesWhatTheDecoderWouldGiveUpOnOrReadFromNowhere)
{
    using State = GifLzwCheck::State;
    // Code size 2: literals 0 to 3, clear 4, end 5, entries from 6 on. With
    // code size 8 (clear 256) 3839 literals after the first fill the table.
    const std::vector<unsigned> fullTable = Join({256}, Repeat(7, 3839));
    struct Case {
        const char *name;
        unsigned minCodeSize;
        std::uint64_t pixels;
        std::vector<unsigned> codes;
        State expected;
    };
    const Case cases[] = {
        {"literals and entries up to the end code", 2, 6, {4, 0, 1, 6, 7, 5}, State::Done},
        {"a code that is the entry being made", 2, 3, {4, 0, 6, 5}, State::Done},
        {"data ending before its end code", 2, 100, {4, 0, 1, 2}, State::Done},
        {"nonsense after the frame is full is never read", 2, 2, {4, 0, 1, 15, 15, 15}, State::Done},
        {"a clear in the middle", 2, 4, {4, 0, 1, 4, 2, 3, 5}, State::Done},
        {"a code beyond the next free one", 2, 100, {4, 0, 1, 2, 9}, State::Broken},
        {"an undefined code right after a clear", 2, 100, {4, 6}, State::Broken},
        {"an undefined code at the very start", 2, 100, {7}, State::Broken},
        {"a full table cleared in time", 8, 1u << 30, Join(fullTable, {256, 7, 7, 257}), State::Done},
        {"a full table given one entry more", 8, 1u << 30, Join(fullTable, {7}), State::Broken},
        {"a code size of 1", 1, 100, {2, 0, 3}, State::Broken},
        {"a frame of no pixels", 2, 0, {4, 0, 5}, State::Broken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.minCodeSize, c.pixels, c.codes), c.expected);
    }
}
