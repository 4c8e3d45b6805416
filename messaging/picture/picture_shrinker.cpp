/*
 * Shrinks by area: the constructor works out once, for columns and rows separately, how each
 * source pixel splits between two neighbouring target pixels. AddPixels weighs a run of pixels by
 * column into a scratch row, then adds that row by its row shares to the sums. Result rounds the
 * sums to bytes, so it is meaningful only after each source pixel was added exactly once.
 * FlattenOnWhite stands apart and keeps no state.
 */
#include "picture_shrinker.h"

#include <algorithm>
#include <cmath>

std::vector<PictureShrinker::Share> PictureShrinker::Shares(int source, int target)
{
    std::vector<Share> shares(static_cast<std::size_t>(source));
    const double scale = double(target) / double(source);
    for (int i = 0; i < source; ++i) {
        const double from = i * scale, to = (i + 1) * scale;
        // Keeps a rounding error in the product from pointing past the last target pixel.
        const int first = std::min(target - 1, static_cast<int>(std::floor(from)));
        const double edge = first + 1.0;
        Share &s = shares[static_cast<std::size_t>(i)];
        s.first = first;
        // From 3 pixels to 2, the scale is 2/3: pixel 1 covers 0.667 to 1.333, so near and far are
        // both 0.333. Pixel 0 gives 0.667 to target 0, and the shares there add up to 1. The sums
        // are therefore averages already and need no division at the end. As target is at most
        // source, no pixel reaches a third target pixel.
        s.near = static_cast<float>(std::min(to, edge) - from);
        s.far = static_cast<float>(std::max(0.0, to - edge));
    }
    return shares;
}

PictureShrinker::PictureShrinker(PictureSize source, PictureSize target)
    : m_source(source), m_target(target), m_columns(Shares(source.width, target.width)),
      m_rows(Shares(source.height, target.height)), m_nStride((target.width + 1) * 3),
      m_sums(static_cast<std::size_t>(m_nStride) * static_cast<std::size_t>(target.height + 1)),
      m_row(static_cast<std::size_t>(m_nStride))
{
}

void PictureShrinker::AddPixels(int y, int x0, int step, const std::uint8_t *rgb, int count)
{
    if (y < 0 || y >= m_source.height || count <= 0)
        return;
    // The columns run one way, so the first and the last bound them all.
    const long long last = x0 + static_cast<long long>(step) * (count - 1);
    // A run with either end outside is dropped whole.
    if (x0 < 0 || x0 >= m_source.width || last < 0 || last >= m_source.width)
        return;
    // Neighbouring pixels mostly fall into the same target pixel: their
    // shares are summed here and added to the row once it changes.
    float *row = m_row.data();
    int current = m_columns[static_cast<std::size_t>(x0)].first;
    float near[3] = {0, 0, 0}, far[3] = {0, 0, 0};
    const auto flush = [&] {
        float *p = row + 3 * current;
        for (int k = 0; k < 3; ++k) {
            p[k] += near[k];
            p[3 + k] += far[k];
            near[k] = far[k] = 0;
        }
    };
    int x = x0;
    for (int i = 0; i < count; ++i, x += step, rgb += 3) {
        const Share &s = m_columns[static_cast<std::size_t>(x)];
        if (s.first != current) {
            flush();
            current = s.first;
        }
        for (int k = 0; k < 3; ++k) {
            near[k] += s.near * rgb[k];
            far[k] += s.far * rgb[k];
        }
    }
    // The last group has no change of target pixel after it to flush it.
    flush();
    const int a = m_columns[static_cast<std::size_t>(x0)].first;
    const int b = m_columns[static_cast<std::size_t>(last)].first;
    // Only the part of the row this run touched is added and cleared. The 2 takes in the last
    // pixel's far neighbour: with first at most width - 1, the end is at most the stride. A
    // negative step makes b the smaller, hence min and max.
    const int from = 3 * std::min(a, b), to = 3 * (std::max(a, b) + 2);
    const Share &r = m_rows[static_cast<std::size_t>(y)];
    float *nearRow = m_sums.data() + static_cast<std::size_t>(r.first) * static_cast<std::size_t>(m_nStride);
    float *farRow = nearRow + m_nStride;
    for (int k = from; k < to; ++k) {
        nearRow[k] += r.near * row[k];
        farRow[k] += r.far * row[k];
        // The scratch row must be all zero again for the next call.
        row[k] = 0;
    }
}

RgbPicture PictureShrinker::Result() const
{
    RgbPicture picture;
    picture.size = m_target;
    picture.rgb.resize(static_cast<std::size_t>(m_target.width) * static_cast<std::size_t>(m_target.height) * 3);
    std::uint8_t *out = picture.rgb.data();
    for (int y = 0; y < m_target.height; ++y) {
        const float *sums = m_sums.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nStride);
        // Float sums can stray slightly past 0 or 255, and a bare cast would wrap.
        for (int k = 0; k < m_target.width * 3; ++k)
            *out++ = static_cast<std::uint8_t>(std::clamp(std::lround(sums[k]), 0L, 255L));
    }
    return picture;
}

void FlattenOnWhite(const std::uint8_t *rgba, std::uint8_t *out, int count)
{
    for (int i = 0; i < count; ++i, rgba += 4, out += 3) {
        // The 127 rounds to nearest: black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
        // Alpha 255 keeps the colour and alpha 0 gives 255.
        const unsigned alpha = rgba[3], rest = 255u - alpha;
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>((rgba[c] * alpha + 255u * rest + 127u) / 255u);
    }
}
