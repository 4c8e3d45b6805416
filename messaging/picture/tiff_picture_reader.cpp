/*
 * Decodes a TIFF through libtiff, which reads the picture through this class's callbacks on
 * PictureInput. ReadHeader opens the handle, sets up m_image and learns the size, so it must
 * succeed before Decode. Decode picks one of three paths (rows, tiles or strips), and each hands
 * its pixels to AddRaster, which flattens them and feeds the shrinker. The two row buffers and the
 * shrinker are shared by those paths and are set up afresh by each Decode. libtiff's first error
 * message is kept in m_strError and preferred as the reason for a failure.
 */
#include "tiff_picture_reader.h"

#include "picture_input.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

// No single allocation of libtiff's may pass this: a directory that claims
// more is refused instead of being allocated.
constexpr tmsize_t kMaxTiffAllocation = 256 * 1024 * 1024;

// Lets a unique_ptr free the options on every return from ReadHeader; libtiff does not need them
// once the open call is over.
struct OptionsFree {
    void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};

} // namespace

TiffPictureReader::TiffPictureReader(PictureInput &input) : m_input(input) {}

TiffPictureReader::~TiffPictureReader()
{
    // The image goes first because it still refers to the open handle. m_bImage is set only after
    // TIFFRGBAImageBegin succeeded, so a half-opened reader ends nothing it never began.
    if (m_bImage)
        TIFFRGBAImageEnd(&m_image);
    if (m_tiff != nullptr)
        TIFFClose(m_tiff);
}

tmsize_t TiffPictureReader::ReadProc(thandle_t handle, void *buffer, tmsize_t size)
{
    auto *self = static_cast<TiffPictureReader *>(handle);
    // A negative size would turn into a huge count in the cast to size_t below.
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(self->m_input.Read(buffer, static_cast<std::size_t>(size)));
}

toff_t TiffPictureReader::SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto *self = static_cast<TiffPictureReader *>(handle);
    // Offsets are unsigned 64-bit, so a step back arrives wrapped and the addition wraps it home:
    // from position 100, an offset of -4 gives 96.
    std::uint64_t to = offset;
    if (whence == SEEK_CUR)
        to += self->m_input.Tell();
    else if (whence == SEEK_END)
        to += self->m_input.Size();
    if (!self->m_input.Seek(to))
        return static_cast<toff_t>(-1);
    return to;
}

toff_t TiffPictureReader::SizeProc(thandle_t handle)
{
    return static_cast<TiffPictureReader *>(handle)->m_input.Size();
}

int TiffPictureReader::Error(TIFF *, void *self, const char *module, const char *format, va_list args)
{
    char text[512];
    // Longer messages are cut to 511 characters and a terminator.
    std::vsnprintf(text, sizeof text, format, args);
    auto *reader = static_cast<TiffPictureReader *>(self);
    // Only the first error is kept: later ones are often mere consequences of it.
    if (reader->m_strError.empty())
        reader->m_strError = std::string("TIFF: ") + (module != nullptr ? module : "") + ": " + text;
    // A nonzero return tells libtiff the message is dealt with, so its global handler is not
    // called as well; Warning uses the same return to silence warnings.
    return 1;
}

bool TiffPictureReader::ReadHeader(std::string &reason)
{
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) {
        reason = "TIFF: no memory for the reader";
        return false;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxTiffAllocation);
    // The handlers get this object as their user data, so the reader must stay at one address
    // while the handle is open.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &TiffPictureReader::Error, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &TiffPictureReader::Warning, this);
    // "m": read through the procedures, never a map of the whole file.
    m_tiff = TIFFClientOpenExt("picture", "rm", this, &ReadProc, &WriteProc, &SeekProc, &CloseProc, &SizeProc, &MapProc,
                               &UnmapProc, options.get());
    char message[1024] = {};
    // The order matters: a null handle stops the chain before the later calls use it, and message
    // then stays empty, leaving m_strError to give the reason.
    if (m_tiff == nullptr || !TIFFRGBAImageOK(m_tiff, message) || !TIFFRGBAImageBegin(&m_image, m_tiff, 0, message)) {
        reason = !m_strError.empty() ? m_strError : std::string("TIFF: ") + message;
        return false;
    }
    // Set before the size check, so that the destructor also releases the image of a picture
    // refused below.
    m_bImage = true;
    m_size = {static_cast<int>(m_image.width), static_cast<int>(m_image.height)};
    // libtiff's sizes are unsigned 32-bit; a width of 3000000000 becomes negative in the cast to
    // int and is refused here too.
    if (m_size.width <= 0 || m_size.height <= 0) {
        reason = "TIFF: a picture of no pixels";
        return false;
    }
    return true;
}

// Unpacks into m_rgba and flattens into m_rgb. Both hold one picture row, so count must not exceed
// the picture's width.
void TiffPictureReader::AddRaster(int y, int x0, const std::uint32_t *pixels, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        std::uint8_t *q = m_rgba.data() + 4 * i;
        // libtiff packs red in the lowest byte and alpha in the highest: 0x80402010 gives R 0x10,
        // G 0x20, B 0x40 and A 0x80.
        q[0] = static_cast<std::uint8_t>(TIFFGetR(p));
        q[1] = static_cast<std::uint8_t>(TIFFGetG(p));
        q[2] = static_cast<std::uint8_t>(TIFFGetB(p));
        q[3] = static_cast<std::uint8_t>(TIFFGetA(p));
    }
    FlattenOnWhite(m_rgba.data(), m_rgb.data(), count);
    m_shrinker->AddPixels(y, x0, 1, m_rgb.data(), count);
}

// Row by row through libtiff's own conversion of one row's samples: its
// codecs decode a strip as far as the row asked for, so even a picture held
// in a single strip never decodes whole.
bool TiffPictureReader::Rows(std::string &reason)
{
    const tmsize_t rowBytes = TIFFScanlineSize(m_tiff);
    if (rowBytes <= 0) {
        reason = "TIFF: rows of no size";
        return false;
    }
    std::vector<unsigned char> samples(static_cast<std::size_t>(rowBytes));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(m_size.width));
    // Orientations 5 to 8 turn the picture a quarter; like libtiff's own
    // conversion they are read as their unturned kin 1 to 4.
    const int orientation =
        (m_image.orientation >= 5 && m_image.orientation <= 8) ? m_image.orientation - 4 : m_image.orientation;
    // Rows are still read in ascending order, as compressed strips need; only the row number given
    // to AddRaster is turned over. In a bottom-up picture 100 high, file row 0 becomes image row
    // 99.
    const bool bottomUp = orientation == ORIENTATION_BOTLEFT || orientation == ORIENTATION_BOTRIGHT;
    const bool mirrored = orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_BOTRIGHT;
    for (int row = 0; row < m_size.height; ++row) {
        if (TIFFReadScanline(m_tiff, samples.data(), static_cast<std::uint32_t>(row), 0) < 0) {
            reason = m_strError.empty() ? "TIFF: a row cannot be read" : m_strError;
            return false;
        }
        (*m_image.put.contig)(&m_image, pixels.data(), 0, 0, m_image.width, 1, 0, 0, samples.data());
        if (mirrored)
            std::reverse(pixels.begin(), pixels.end());
        AddRaster(bottomUp ? m_size.height - 1 - row : row, 0, pixels.data(), m_size.width);
    }
    return true;
}

// libtiff reads a piece's samples whole (in every plane at once where each
// colour has a plane of its own) beside the piece's pixels.
bool TiffPictureReader::PieceFits(long long pixels, std::uint64_t planeBytes) const
{
    // With separate planes one piece needs planeBytes for each sample, so three planes may take a
    // third of the byte limit each.
    const std::uint64_t planes = m_image.isContig ? 1 : m_image.samplesperpixel;
    // A size of zero is libtiff's answer when it cannot work the size out, so it is refused.
    // Dividing the limit avoids a product that could overflow.
    return pixels <= kMaxPicturePiecePixels && planeBytes > 0 &&
           planeBytes <= static_cast<std::uint64_t>(kMaxPicturePieceBytes) / planes;
}

// libtiff lays a tile or strip bottom up: the piece's row i is the raster's
// row (rows - 1 - i).
MmsDecodeResult TiffPictureReader::Tiles(std::string &reason)
{
    std::uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileHeight);
    // A missing tag leaves its zero in place, which would also keep the loops below from
    // advancing.
    if (tileWidth == 0 || tileHeight == 0 ||
        !PieceFits(static_cast<long long>(tileWidth) * tileHeight, TIFFTileSize64(m_tiff))) {
        reason = "TIFF: tiles of " + std::to_string(tileWidth) + " x " + std::to_string(tileHeight);
        return MmsDecodeResult::PieceTooLarge;
    }
    std::vector<std::uint32_t> raster(std::size_t(tileWidth) * tileHeight);
    for (std::uint32_t y = 0; y < std::uint32_t(m_size.height); y += tileHeight) {
        for (std::uint32_t x = 0; x < std::uint32_t(m_size.width); x += tileWidth) {
            if (!TIFFReadRGBATile(m_tiff, x, y, raster.data())) {
                reason = m_strError.empty() ? "TIFF: a tile cannot be read" : m_strError;
                return MmsDecodeResult::Failed;
            }
            // Tiles at the right and bottom edges reach past the picture: at width 1000 with tiles
            // 256 wide, the last one starts at 768 and gives 232 columns.
            const int rows = static_cast<int>(std::min(tileHeight, std::uint32_t(m_size.height) - y));
            const int columns = static_cast<int>(std::min(tileWidth, std::uint32_t(m_size.width) - x));
            // The raster is always a full tile, even at the bottom edge, so rows count down from
            // tileHeight - 1: in a tile 256 high, row 0 is raster row 255.
            for (int i = 0; i < rows; ++i)
                AddRaster(static_cast<int>(y) + i, static_cast<int>(x),
                          raster.data() + std::size_t(tileHeight - 1 - std::uint32_t(i)) * tileWidth, columns);
        }
    }
    return MmsDecodeResult::Decoded;
}

MmsDecodeResult TiffPictureReader::Strips(std::string &reason)
{
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // Without the tag the default is the largest 32-bit number, meaning one strip for the whole
    // picture; the clamp turns it into the height.
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, std::uint32_t(m_size.height));
    if (!PieceFits(static_cast<long long>(m_size.width) * rowsPerStrip, TIFFVStripSize64(m_tiff, rowsPerStrip))) {
        reason = "TIFF: strips of " + std::to_string(m_size.width) + " x " + std::to_string(rowsPerStrip);
        return MmsDecodeResult::PieceTooLarge;
    }
    std::vector<std::uint32_t> raster(std::size_t(m_size.width) * rowsPerStrip);
    for (std::uint32_t y = 0; y < std::uint32_t(m_size.height); y += rowsPerStrip) {
        if (!TIFFReadRGBAStrip(m_tiff, y, raster.data())) {
            reason = m_strError.empty() ? "TIFF: a strip cannot be read" : m_strError;
            return MmsDecodeResult::Failed;
        }
        // Unlike a tile, a short last strip is not padded. At height 100 with 16 rows a strip, the
        // one at 96 has 4 rows and its top row is raster row 3, not 15.
        const int rows = static_cast<int>(std::min(rowsPerStrip, std::uint32_t(m_size.height) - y));
        for (int i = 0; i < rows; ++i)
            AddRaster(static_cast<int>(y) + i, 0, raster.data() + std::size_t(rows - 1 - i) * std::size_t(m_size.width),
                      m_size.width);
    }
    return MmsDecodeResult::Decoded;
}

MmsDecodeResult TiffPictureReader::Decode(PictureSize target, RgbPicture &out, std::string &reason)
{
    m_shrinker.emplace(m_size, target);
    m_rgba.resize(std::size_t(m_size.width) * 4);
    m_rgb.resize(std::size_t(m_size.width) * 3);
    MmsDecodeResult status;
    // Tiles are asked about first because libtiff's scanline calls refuse a tiled file.
    if (TIFFIsTiled(m_tiff))
        status = Tiles(reason);
    // Sub-sampled colour differences (other than in JPEG, which libtiff
    // turns into RGB) span several rows: a row alone cannot be converted.
    else if (m_image.isContig && m_image.photometric != PHOTOMETRIC_YCBCR)
        status = Rows(reason) ? MmsDecodeResult::Decoded : MmsDecodeResult::Failed;
    else
        status = Strips(reason);
    // out is written only on success; after a failure it keeps what the caller had in it.
    if (status == MmsDecodeResult::Decoded)
        out = m_shrinker->Result();
    m_shrinker.reset();
    return status;
}
