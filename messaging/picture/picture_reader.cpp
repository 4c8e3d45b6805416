/*
 * Maps a picture format to a new reader, which the caller owns.
 */
#include "picture_reader.h"

#include "bmp_picture_reader.h"
#include "gif_picture_reader.h"
#include "jpeg_picture_reader.h"
#include "png_picture_reader.h"
#include "tiff_picture_reader.h"

std::unique_ptr<PictureReader> MakePictureReader(PictureFormat format, PictureInput &input,
                                                 const std::string &scratchFolder)
{
    switch (format) {
    // Only this reader is given the scratch folder, for the coefficients of a picture of several
    // scans.
    case PictureFormat::Jpeg:
        return std::make_unique<JpegPictureReader>(input, scratchFolder);
    case PictureFormat::Png:
        return std::make_unique<PngPictureReader>(input);
    case PictureFormat::Gif:
        return std::make_unique<GifPictureReader>(input);
    case PictureFormat::Bmp:
        return std::make_unique<BmpPictureReader>(input);
    case PictureFormat::Tiff:
        return std::make_unique<TiffPictureReader>(input);
    }
    // Reached for a value with no case above; MmsPictureCodec::Load takes the null as a failure.
    return nullptr;
}
