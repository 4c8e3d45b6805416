/*
 * Compresses an RGB picture to a JPEG held in a string. EncodeJpeg checks the picture and owns the
 * Compressor, while Encode drives libjpeg, whose fatal errors jump back to its setjmp and become a
 * false return.
 */
#include "jpeg_encoder.h"

#include "jpeg_error_trap.h"

#include <cstdlib>

namespace {

// Owns what the encoder allocates, so that a fatal error (which jumps over
// the encoding) still frees it.
struct Compressor {
    JpegErrorTrap trap;
    jpeg_compress_struct cinfo{};
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    bool created = false;

    ~Compressor()
    {
        // Destroying the compressor does not free the output, which jpeg_mem_dest allocated with
        // malloc.
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

bool Encode(Compressor &c, const RgbPicture &picture, int quality)
{
    // The error handler and the jump target must be in place before the first library call that
    // can fail.
    c.cinfo.err = c.trap.Install();
    if (setjmp(c.trap.jump))
        return false;
    jpeg_create_compress(&c.cinfo);
    c.created = true;
    jpeg_mem_dest(&c.cinfo, &c.buffer, &c.length);
    c.cinfo.image_width = static_cast<JDIMENSION>(picture.size.width);
    c.cinfo.image_height = static_cast<JDIMENSION>(picture.size.height);
    c.cinfo.input_components = 3;
    c.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.cinfo);
    jpeg_set_quality(&c.cinfo, quality, TRUE);
    jpeg_start_compress(&c.cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(picture.size.width) * 3;
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        // Rows are packed without padding; jpeg_write_scanlines moves next_scanline on.
        JSAMPROW row = const_cast<JSAMPLE *>(picture.rgb.data() + c.cinfo.next_scanline * stride);
        jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    return true;
}

} // namespace

std::optional<std::string> EncodeJpeg(const RgbPicture &picture, int quality)
{
    // The exact size matters because Encode computes row addresses without checking them.
    if (picture.size.width <= 0 || picture.size.height <= 0 ||
        picture.rgb.size() != std::size_t(picture.size.width) * std::size_t(picture.size.height) * 3)
        return std::nullopt;
    Compressor c;
    if (!Encode(c, picture, quality) || c.buffer == nullptr)
        return std::nullopt;
    return std::string(reinterpret_cast<const char *>(c.buffer), c.length);
}
