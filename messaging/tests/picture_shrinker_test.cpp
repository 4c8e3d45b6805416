#include "picture_shrinker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The area average the shrinker is to give, from the whole picture at once:
// each source pixel weighs by how much of the target pixel it covers.
std::vector<double> AreaAverage(const std::vector<std::uint8_t> &rgb, PictureSize from, PictureSize to)
{
    const auto overlap = [](int i, int source, int target, int t) {
        const double a = double(i) * target / source, b = double(i + 1) * target / source;
        return std::max(0.0, std::min(b, t + 1.0) - std::max(a, double(t)));
    };
    std::vector<double> out(std::size_t(to.width) * to.height * 3, 0.0);
    for (int ty = 0; ty < to.height; ++ty)
        for (int tx = 0; tx < to.width; ++tx)
            for (int y = 0; y < from.height; ++y)
                for (int x = 0; x < from.width; ++x) {
                    const double w = overlap(x, from.width, to.width, tx) * overlap(y, from.height, to.height, ty);
                    for (int k = 0; k < 3; ++k)
                        out[(std::size_t(ty) * to.width + tx) * 3 + k] +=
                            w * rgb[(std::size_t(y) * from.width + x) * 3 + k];
                }
    return out;
}

// The same pixels in every order a decoder hands them out gives the area
// average: rows top down or bottom up, columns backwards, interlaced passes
// of every other pixel, and pieces of rows as tiles give them.
TEST(PictureShrinker, AnyOrderOfThePixelsGivesTheAreaAverage)
{
    const PictureSize from{7, 5};
    std::vector<std::uint8_t> rgb(std::size_t(from.width) * from.height * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t((i * 37 + 11) % 256);
    const auto pixel = [&](int x, int y) { return rgb.data() + (std::size_t(y) * from.width + x) * 3; };
    struct Case {
        const char *name;
        PictureSize to;
        int order; // 0 rows down, 1 rows up, 2 columns backwards, 3 every other pixel, 4 pieces of 3
    };
    const Case cases[] = {{"rows down to 3 x 2", {3, 2}, 0},         {"rows up to 3 x 2", {3, 2}, 1},
                          {"columns backwards to 2 x 4", {2, 4}, 2}, {"every other pixel to 5 x 3", {5, 3}, 3},
                          {"pieces of 3 to 4 x 1", {4, 1}, 4},       {"the same size", {7, 5}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PictureShrinker shrinker(from, c.to);
        std::vector<std::uint8_t> reversed(std::size_t(from.width) * 3), sparse(std::size_t(from.width) * 3);
        for (int line = 0; line < from.height; ++line) {
            const int y = c.order == 1 ? from.height - 1 - line : line;
            if (c.order == 2) {
                for (int x = 0; x < from.width; ++x)
                    std::copy_n(pixel(x, y), 3, reversed.data() + 3 * (from.width - 1 - x));
                shrinker.AddPixels(y, from.width - 1, -1, reversed.data(), from.width);
            } else if (c.order == 3) {
                for (int start = 0; start < 2; ++start) {
                    int n = 0;
                    for (int x = start; x < from.width; x += 2, ++n)
                        std::copy_n(pixel(x, y), 3, sparse.data() + 3 * n);
                    shrinker.AddPixels(y, start, 2, sparse.data(), n);
                }
            } else if (c.order == 4) {
                for (int x = 0; x < from.width; x += 3)
                    shrinker.AddPixels(y, x, 1, pixel(x, y), std::min(3, from.width - x));
            } else {
                shrinker.AddPixels(y, 0, 1, pixel(0, y), from.width);
            }
        }
        const RgbPicture got = shrinker.Result();
        ASSERT_EQ(got.size, c.to);
        const std::vector<double> want = AreaAverage(rgb, from, c.to);
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got.rgb[i], std::lround(want[i])) << "sample " << i;
    }
}

TEST(PictureShrinker, TransparencyIsLaidOnWhite)
{
    const std::uint8_t rgba[] = {0, 0, 0, 255, 0, 0, 0, 0, 200, 100, 0, 128};
    std::uint8_t rgb[9];
    FlattenOnWhite(rgba, rgb, 3);
    const std::uint8_t want[] = {0, 0, 0, 255, 255, 255, 227, 177, 127};
    EXPECT_TRUE(std::equal(rgb, rgb + 9, want));
}

} // namespace
