/*
 * Drives libpng through callbacks: ReadData feeds it from the input, and Error keeps its message
 * and jumps back into Header or ReadPasses, which then return false. ReadHeader creates the
 * library's structures and settles the pixel layout; Decode, which must follow it, sizes the
 * buffers and sends the rows to the shrinker. The rows come from the input in sequence, so a
 * reader decodes once.
 */
#include "png_picture_reader.h"

#include "picture_input.h"

#include <cstdio>

PngPictureReader::PngPictureReader(PictureInput &input) : m_input(input) {}

PngPictureReader::~PngPictureReader()
{
    // ReadHeader may have stopped with the first structure made and no info structure, so each is
    // checked.
    if (m_png != nullptr)
        png_destroy_read_struct(&m_png, m_info != nullptr ? &m_info : nullptr, nullptr);
}

void PngPictureReader::ReadData(png_structp png, png_bytep data, size_t length)
{
    auto *reader = static_cast<PngPictureReader *>(png_get_io_ptr(png));
    // png_error does not return: it ends in Error, which jumps out of this frame.
    if (!reader->m_input.ReadExactly(data, length))
        png_error(png, "the file ends before its picture does");
}

void PngPictureReader::Error(png_structp png, png_const_charp message)
{
    auto *reader = static_cast<PngPictureReader *>(png_get_error_ptr(png));
    // Copied into a fixed array of the reader, cut to fit, so that the text outlives the jump and
    // no string is left undestroyed by it.
    std::snprintf(reader->m_message, sizeof reader->m_message, "PNG: %s", message);
    png_longjmp(png, 1);
}

// Each of these begins with libpng's setjmp: its errors land there, and the
// code between owns nothing that needs destroying.
bool PngPictureReader::Header()
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_set_read_fn(m_png, this, &PngPictureReader::ReadData);
    png_read_info(m_png, m_info);
    m_size = {static_cast<int>(png_get_image_width(m_png, m_info)),
              static_cast<int>(png_get_image_height(m_png, m_info))};
    m_bInterlaced = png_get_interlace_type(m_png, m_info) == PNG_INTERLACE_ADAM7;
    // Every kind of PNG as 8-bit red, green, blue, with alpha where the
    // picture has transparency.
    png_set_expand(m_png);
    png_set_scale_16(m_png);
    png_set_gray_to_rgb(m_png);
    // Must follow the requests above: only then do the channel count and row size describe the
    // converted pixels, not those in the file.
    png_read_update_info(m_png, m_info);
    m_nChannels = png_get_channels(m_png, m_info);
    return true;
}

bool PngPictureReader::ReadPasses()
{
    // A fresh jump point is needed, as the one set in Header died when that function returned.
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    // Without libpng's own interlace handling each pass comes as a small
    // picture of its own; libpng leaves out the passes that hold no pixels.
    const int passes = m_bInterlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    const auto width = static_cast<png_uint_32>(m_size.width), height = static_cast<png_uint_32>(m_size.height);
    for (int pass = 0; pass < passes; ++pass) {
        const png_uint_32 rows = m_bInterlaced ? PNG_PASS_ROWS(height, pass) : height;
        const png_uint_32 columns = m_bInterlaced ? PNG_PASS_COLS(width, pass) : width;
        // In a picture 4 pixels wide the second pass has no columns. Reading a row for it would
        // take one from the next pass and put its pixels in the wrong place.
        if (rows == 0 || columns == 0)
            continue;
        const int x0 = m_bInterlaced ? static_cast<int>(PNG_COL_FROM_PASS_COL(0, pass)) : 0;
        // The second pass starts at column 4 with a step of 8, so at a width of 20 it brings 2
        // pixels, for columns 4 and 12.
        const int step = m_bInterlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
        for (png_uint_32 j = 0; j < rows; ++j) {
            png_read_row(m_png, m_row.data(), nullptr);
            const int y = static_cast<int>(m_bInterlaced ? PNG_ROW_FROM_PASS_ROW(j, pass) : j);
            const std::uint8_t *rgb = m_row.data();
            if (m_nChannels == 4) {
                // JPEG has no alpha, and the shrinker takes 3 bytes a pixel. A pass is never wider
                // than the picture, so m_rgb holds its row.
                FlattenOnWhite(m_row.data(), m_rgb.data(), static_cast<int>(columns));
                rgb = m_rgb.data();
            }
            m_shrinker->AddPixels(y, x0, step, rgb, static_cast<int>(columns));
        }
    }
    return true;
}

bool PngPictureReader::ReadHeader(std::string &reason)
{
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngPictureReader::Error, &PngPictureReader::Warning);
    m_info = m_png != nullptr ? png_create_info_struct(m_png) : nullptr;
    if (m_info == nullptr) {
        // Whatever was created stays in the members for the destructor to free.
        reason = "PNG: no memory for the reader";
        return false;
    }
    if (!Header()) {
        reason = m_message;
        return false;
    }
    if (m_nChannels != 3 && m_nChannels != 4) {
        reason = "PNG: colours of no known kind";
        return false;
    }
    return true;
}

MmsDecodeResult PngPictureReader::Decode(PictureSize target, RgbPicture &out, std::string &reason)
{
    m_shrinker.emplace(m_size, target);
    // The buffers are members sized before ReadPasses sets its jump point, so an error jump skips
    // no destructor of theirs. A full-width row also has room for each narrower pass.
    m_row.resize(png_get_rowbytes(m_png, m_info));
    m_rgb.resize(std::size_t(m_size.width) * 3);
    if (!ReadPasses()) {
        reason = m_message;
        return MmsDecodeResult::Failed;
    }
    out = m_shrinker->Result();
    m_shrinker.reset();
    return MmsDecodeResult::Decoded;
}
