// A decoder of one picture format that hands its pixels, row by row, to a
// shrinker: the picture is never held whole at its own size. No wx here.
#pragma once

#include "picture_shrinker.h"

#include <memory>
#include <string>

class PictureInput;

class PictureReader {
public:
    virtual ~PictureReader() = default;
    // Reads up to the picture's size; false (with the reason) when the file
    // is no picture of the reader's format.
    virtual bool ReadHeader(std::string &reason) = 0;
    virtual PictureSize Size() const = 0;
    // Decodes the picture at `target` (at most its size on each side) into out.
    virtual MmsDecodeResult Decode(PictureSize target, RgbPicture &out, std::string &reason) = 0;
};

// The reader of the layout's format over `input` (which must outlive it);
// scratchFolder takes a file for what a decoder cannot keep in memory.
std::unique_ptr<PictureReader> MakePictureReader(PictureFormat format, PictureInput &input,
                                                 const std::string &scratchFolder);
