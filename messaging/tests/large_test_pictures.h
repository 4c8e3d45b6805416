// Pictures far larger than their files, written by the tests piece by piece
// so that none is ever held whole: four quadrants of plain colour, which
// every format packs into little. No wx here.
#pragma once

#include "picture_shrinker.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace large_pictures {

struct Rgb {
    int r, g, b;
};

// Top left, top right, bottom left, bottom right.
inline constexpr std::array<Rgb, 4> kQuadrants = {{{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {230, 220, 40}}};
inline constexpr Rgb kWhite = {255, 255, 255};

// Which quadrant a pixel lies in (0 to 3, as kQuadrants).
int QuadrantOf(long long x, long long y, long long width, long long height);

// libjpeg's writer at quality 90. A progressive one keeps all the picture's
// coefficients while it writes: only for moderate sizes.
bool WriteJpeg(const std::filesystem::path &path, int width, int height, bool progressive);
// A progressive JPEG of any size written by hand: only the scan of each
// block's average (which is all quadrants need), 4:4:4, a few bits a block;
// `scans` times over (decoders warn of the repeats and read them).
bool WriteJpegOfAverages(const std::filesystem::path &path, int width, int height, int scans = 1);

// transparentCorner: the bottom right quadrant fully transparent.
bool WritePng(const std::filesystem::path &path, int width, int height, bool interlaced, bool transparentCorner);
bool WriteGif(const std::filesystem::path &path, int width, int height, bool interlaced, bool transparentCorner);
bool WriteBmpRunLengths(const std::filesystem::path &path, int width, int height);
bool WriteBmp24(const std::filesystem::path &path, int width, int height, bool topDown);

enum class TiffKind {
    OneStrip,       // pixels together, the whole picture in one deflated strip
    Tiles,          // pixels together in tiles of 512 x 512
    PlanesInStrips, // each colour a plane of its own, in strips of 64 rows
    PlanesOneStrip, // each colour a plane of its own, one strip a plane
};
bool WriteTiff(const std::filesystem::path &path, int width, int height, TiffKind kind);

// A JPEG file decoded whole (the prepared ones are small).
std::optional<RgbPicture> ReadJpeg(const std::filesystem::path &path);
Rgb PixelAt(const RgbPicture &picture, int x, int y);

} // namespace large_pictures
