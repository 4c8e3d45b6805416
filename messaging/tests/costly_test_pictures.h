// Pictures made to be costly: small files, each within the limits a source
// picture keeps, whose coding makes a decoder do far more work (or hold far
// more memory) for its size than any picture a program writes; and the
// largest plain picture, written in a moment. No wx here.
#pragma once

#include <filesystem>

namespace large_pictures {

// A grey progressive JPEG: one scan of the blocks' averages that holds no
// bits at all, then acScans scans of the other coefficients, each all
// end-of-band runs of 1024 blocks (at 32767 x 32767 and 99 scans: 2.3 MB).
bool WriteJpegOfEmptyScans(const std::filesystem::path &path, int width, int height, int acScans = 99);

// A bilevel TIFF in one strip of Group 4 fax coding whose every row is the
// one code "the same as the row above" (at 32767 x 32767: 4 KB).
bool WriteFaxTiffOfRepeatedRows(const std::filesystem::path &path, int width, int height);

// A GIF of code size 2 whose codes each name the entry they add, so that
// every string is one longer than the last, up to the full table, cleared
// and again until the frame is full (at 32767 x 32767: 0.7 MB).
bool WriteGifOfGrowingStrings(const std::filesystem::path &path, int width, int height);

// A run-length bitmap of 8 bits whose first code ends the bitmap, the rest
// of its data (as much as its pixels need at the least) never read (at
// 32767 x 32767: 1 MB).
bool WriteRunLengthBmpEndingAtOnce(const std::filesystem::path &path, int width, int height);

// A TIFF of red, green, blue and alpha in 16 bits each, in a single
// uncompressed tile of side x side pixels (side a multiple of 16); the
// tile's bytes are a hole in the file, which takes no room on the disk.
bool WriteTiffInOneTile(const std::filesystem::path &path, int side);

// The quadrants as a PNG whose rows are deflated each on its own: only
// three kinds of row, each deflated once (at 32767 x 32767: 3 MB, written
// in a fraction of a second).
bool WriteQuadrantPngQuickly(const std::filesystem::path &path, int width, int height);

} // namespace large_pictures
