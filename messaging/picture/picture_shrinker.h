// Averages a picture down to a smaller size while its pixels arrive, in any
// order (interlaced passes, bottom-up rows, tiles): each source pixel adds
// its share to the one to four target pixels its area overlaps, so only the
// target's sums are held, however large the source. No wx here.
#pragma once

#include "mms_picture.h"

#include <cstdint>
#include <vector>

// A picture of 3 bytes (red, green, blue) a pixel, rows top down.
struct RgbPicture {
    PictureSize size;
    std::vector<std::uint8_t> rgb;
};

class PictureShrinker {
public:
    // target is at most source on each side.
    PictureShrinker(PictureSize source, PictureSize target);

    // `count` pixels of source row y at columns x0, x0 + step, x0 + 2 step
    // ... (step may be negative); 3 bytes a pixel. Pixels outside the
    // source are left out.
    void AddPixels(int y, int x0, int step, const std::uint8_t *rgb, int count);

    // Each target pixel once every source pixel was added.
    RgbPicture Result() const;

private:
    // Where a source pixel's area falls among the target's: `near` of it in
    // target pixel `first`, `far` in the next one (in target pixel units).
    struct Share {
        int first = 0;
        float near = 0;
        float far = 0;
    };
    static std::vector<Share> Shares(int source, int target);

    PictureSize m_source;
    PictureSize m_target;
    std::vector<Share> m_columns;
    std::vector<Share> m_rows;
    // One spare column and row, so that a share of nothing past the edge
    // needs no test in the inner loop.
    int m_nStride = 0;
    std::vector<float> m_sums;
    std::vector<float> m_row;
};

// Lays pixels of 4 bytes (with alpha) on white, as a JPEG has no
// transparency: `out` gets 3 bytes a pixel.
void FlattenOnWhite(const std::uint8_t *rgba, std::uint8_t *out, int count);
