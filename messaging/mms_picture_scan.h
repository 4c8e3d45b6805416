// The structure of a picture file checked before any decoder sees it, and
// the parts of it the decoder is given. A crafted file can state sizes that
// make a decoder allocate gigabytes (a PNG text chunk "of 2 GB" in 86 bytes,
// a frame far larger than its screen) or spend its time on what no picture
// needs (a GIF comment of 64 MB); so every length the file states is checked
// against the file, the data present must be able to fill the pixels the
// file claims, and the decoder reads only the blocks that make the picture:
//   PNG   IHDR, PLTE, tRNS, gAMA, cHRM, sRGB, sBIT, IDAT, IEND (text, profiles
//         and the rest left out; the image, not an animation's other frames)
//   GIF   the screen, its colours and the first frame with its graphic
//         control (comments, application and text blocks, later frames out)
//   JPEG  the frame, tables, scans, APP0 and APP14 (other APPn and comments
//         out)
//   BMP, TIFF  the whole file, once its pixel data is where it says.
// No wx here.
#pragma once

#include "mms_picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// At most this many separate parts of a file make the decoder's input.
inline constexpr std::size_t kMaxPictureSegments = 100000;
// A TIFF directory: at most this many strips or tiles, and this many bytes
// of tag data besides them.
inline constexpr std::uint64_t kMaxTiffStrips = 1u << 20;
inline constexpr std::uint64_t kMaxTiffTagBytes = 16u << 20;

// A run of the file's bytes, or, when literal is not empty, bytes of its own
// (a GIF's trailer after its first frame).
struct PictureSegment {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string literal;

    std::uint64_t Length() const { return literal.empty() ? length : literal.size(); }
};

struct PictureLayout {
    PictureFormat format = PictureFormat::Png;
    // The largest size the file states for what is decoded.
    PictureSize size;
    std::vector<PictureSegment> segments;

    std::uint64_t Bytes() const;
};

// The parts to decode, or nullopt with the reason (for the log) when the
// file is no picture of the accepted kinds, its structure is broken or cut
// short, or it claims more pixels than its data can hold.
std::optional<PictureLayout> ScanPictureFile(const std::string &path, std::string &reason);
