/*
 * Makes test pictures of four coloured quadrants in several formats and reads a JPEG back as
 * packed RGB. The colour of a pixel comes from QuadrantOf and kQuadrants in each writer, so no
 * writer builds the whole pixel array first: rows, tiles or blocks are worked out as they are
 * coded. The JPEG, PNG and TIFF libraries do the coding where they can, while the JPEG of
 * averages, the GIF and the bitmaps are put together by hand. Library errors in JPEG and PNG come
 * back through setjmp, so the library state lives in small owner structs held by the calling
 * function, whose destructors release it on success and failure alike.
 */
#include "large_test_pictures.h"

#include "jpeg_error_trap.h"
#include "jpeg_test_bits.h"
#include "picture_bytes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <png.h>
#include <tiffio.h>

namespace fs = std::filesystem;

namespace large_pictures {

// Gives 0 to 3: bit 0 is set in the right half, bit 1 in the lower half. Coordinates past the
// right or bottom edge are allowed and count as right or lower, which the tile and block writers
// rely on.
int QuadrantOf(long long x, long long y, long long width, long long height)
{
    // Doubling the coordinate avoids halving an odd size. With width 5, x = 2 gives 4 and stays
    // left, x = 3 gives 6 and goes right, so the left half has the extra column.
    return (2 * y >= height ? 2 : 0) + (2 * x >= width ? 1 : 0);
}

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An existing file is emptied. The result is empty if the file can't be opened, and then the
// closer isn't called.
File Open(const fs::path &path)
{
    return File(std::fopen(path.c_str(), "wb"));
}

// One row of the quadrants in red, green, blue.
void QuadrantRow(int y, int width, int height, std::vector<std::uint8_t> &row)
{
    // Callers pass the same buffer for row after row, so it is allocated once and then
    // overwritten.
    row.resize(std::size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        const Rgb c = kQuadrants[std::size_t(QuadrantOf(x, y, width, height))];
        row[3 * std::size_t(x)] = std::uint8_t(c.r);
        row[3 * std::size_t(x) + 1] = std::uint8_t(c.g);
        row[3 * std::size_t(x) + 2] = std::uint8_t(c.b);
    }
}

// Lives in the caller of CompressRows, outside the frame an error jumps within, so its destructor
// runs whichever way that function returns.
struct Compressor {
    JpegErrorTrap trap;
    jpeg_compress_struct cinfo{};
    bool created = false;
    ~Compressor()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
};

// The row buffer is the caller's because a jump back to setjmp must not skip the destructor of a
// local vector.
bool CompressRows(Compressor &c, std::FILE *out, int width, int height, bool progressive,
                  std::vector<std::uint8_t> &row)
{
    // The error handler has to be in place before the compressor is created, as creation itself
    // can report an error.
    c.cinfo.err = c.trap.Install();
    // Zero on the direct call; a library error lands here again with another value and ends the
    // attempt.
    if (setjmp(c.trap.jump))
        return false;
    jpeg_create_compress(&c.cinfo);
    // Set only once creation has returned, so a failure inside it leaves nothing for the
    // destructor to destroy.
    c.created = true;
    jpeg_stdio_dest(&c.cinfo, out);
    c.cinfo.image_width = JDIMENSION(width);
    c.cinfo.image_height = JDIMENSION(height);
    c.cinfo.input_components = 3;
    c.cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // then change the defaults and must follow them.
    jpeg_set_defaults(&c.cinfo);
    jpeg_set_quality(&c.cinfo, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&c.cinfo);
    jpeg_start_compress(&c.cinfo, TRUE);
    // The library advances next_scanline itself with each row it takes, so the loop needs no
    // counter.
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        QuadrantRow(int(c.cinfo.next_scanline), width, height, row);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&c.cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    return true;
}

} // namespace

bool WriteJpeg(const fs::path &path, int width, int height, bool progressive)
{
    File out = Open(path);
    if (!out)
        return false;
    Compressor c;
    std::vector<std::uint8_t> row;
    return CompressRows(c, out.get(), width, height, progressive, row);
}

// Codes only each block's average, straight from the quadrant's colour with no transform, and
// repeats that same complete scan as often as asked.
bool WriteJpegOfAverages(const fs::path &path, int width, int height, int scans)
{
    File file = Open(path);
    if (!file)
        return false;
    std::FILE *out = file.get();
    JpegProgressiveHead(out, width, height, 3);
    // The 12 sizes of a difference, each a 4-bit code equal to its size.
    std::vector<std::uint8_t> dht = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Codes of one length are handed out counting up in the order of the symbols, so listing 0 to
    // 11 in order gives size 5 the code 0101. This is what lets the size be written below as its
    // own code.
    for (std::uint8_t size = 0; size < 12; ++size)
        dht.push_back(size);
    JpegSegment(out, 0xC4, dht);
    const auto luma = [](const Rgb &c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    // For each quadrant the averages of Y, Cb and Cr, as 8 times the level less 128, rounded to
    // the nearest. A Y of 255 gives 8 * 127 = 1016. No two averages differ by 2048 or more, so a
    // difference needs at most 11 bits and the 12 sizes suffice.
    std::array<std::array<int, 3>, 4> averages{};
    for (std::size_t q = 0; q < 4; ++q) {
        const Rgb &c = kQuadrants[q];
        const double y = luma(c);
        const double values[3] = {y, 128 + (c.b - y) / 1.772, 128 + (c.r - y) / 1.402};
        for (int k = 0; k < 3; ++k)
            averages[q][std::size_t(k)] = int(8 * (values[k] - 128) + (values[k] >= 128 ? 0.5 : -0.5));
    }
    for (int scan = 0; scan < scans; ++scan) {
        // All three components in one scan, limited to coefficient 0 at full precision. The loop
        // over k below must keep this component order.
        JpegSegment(out, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
        JpegBitWriter bits(out);
        // Prediction starts from 0 in every scan; carrying values over would shift all the colours
        // of the next one.
        int previous[3] = {0, 0, 0};
        // Rounded up, so a width of 17 takes 3 blocks.
        const int blocksWide = (width + 7) / 8, blocksHigh = (height + 7) / 8;
        for (int by = 0; by < blocksHigh; ++by)
            for (int bx = 0; bx < blocksWide; ++bx) {
                // The block's centre decides for all its pixels, so a quadrant's edge that falls
                // inside a block moves to the block's edge.
                const int q = QuadrantOf(bx * 8 + 4, by * 8 + 4, width, height);
                for (int k = 0; k < 3; ++k) {
                    const int diff = averages[std::size_t(q)][std::size_t(k)] - previous[k];
                    previous[k] = averages[std::size_t(q)][std::size_t(k)];
                    // The number of bits in the magnitude: 5 is 101 in binary, so its size is 3;
                    // an unchanged average has size 0 and no bits follow.
                    int size = 0;
                    for (int magnitude = diff < 0 ? -diff : diff; magnitude > 0; magnitude >>= 1)
                        ++size;
                    bits.Put(unsigned(size), 4);
                    // A negative difference is sent as one less, cut to its size: -5 becomes -6,
                    // whose low three bits are 010, while +5 is sent as 101. The leading bit thus
                    // tells the sign.
                    if (size > 0)
                        bits.Put(unsigned(diff < 0 ? diff - 1 : diff) & ((1u << size) - 1), size);
                }
            }
        // Fills up the last byte, since the next marker has to start on a byte's edge.
        bits.Finish();
    }
    std::fputc(0xFF, out);
    std::fputc(0xD9, out);
    // The stream's error flag stays set once raised, so one test here covers the earlier writes it
    // has recorded.
    return std::ferror(out) == 0;
}

namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Does nothing if png is still null, and accepts a null info, so WritePng may return after
    // either creation fails.
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

bool PngRows(PngWriter &w, std::FILE *out, int width, int height, bool interlaced, bool transparentCorner,
             std::vector<std::uint8_t> &row)
{
    // WritePng passes no handlers of its own, so a libpng error jumps back to this point.
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_init_io(w.png, out);
    png_set_compression_level(w.png, 1);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8,
                 transparentCorner ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Each row like the one above it: the up filter leaves zeros to pack.
    png_set_filter(w.png, 0, PNG_FILTER_UP);
    png_write_info(w.png, w.info);
    // Gives 7 passes for Adam7 and 1 otherwise. Every pass is handed all the full rows, and libpng
    // picks out the pixels that belong to it.
    const int passes = png_set_interlace_handling(w.png);
    const int channels = transparentCorner ? 4 : 3;
    std::vector<std::uint8_t> rgb;
    row.resize(std::size_t(width) * std::size_t(channels));
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            QuadrantRow(y, width, height, rgb);
            for (int x = 0; x < width; ++x) {
                std::copy_n(rgb.data() + 3 * x, 3, row.data() + channels * x);
                // Only the lower right quadrant is transparent; its colour bytes are kept.
                if (channels == 4)
                    row[std::size_t(4 * x + 3)] = QuadrantOf(x, y, width, height) == 3 ? 0 : 255;
            }
            png_write_row(w.png, row.data());
        }
    png_write_end(w.png, w.info);
    return true;
}

} // namespace

bool WritePng(const fs::path &path, int width, int height, bool interlaced, bool transparentCorner)
{
    File out = Open(path);
    if (!out)
        return false;
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    std::vector<std::uint8_t> row;
    return w.info && PngRows(w, out.get(), width, height, interlaced, transparentCorner, row);
}

namespace {

// LZW for a GIF of four colours (code size 2), with a clear before the
// table would pass 4096 entries, widths as a decoder counts them.
class GifLzwWriter {
public:
    explicit GifLzwWriter(std::vector<std::uint8_t> &out) : m_codes(out) { Clear(); }
    // Extends the current string while the table knows it; otherwise writes its code, enters the
    // longer string and starts again from this index. After a clear, 0 0 0 0 writes 0 and enters
    // "0 0" as 6, then matches 6, then writes 6 and enters "0 0 0" as 7.
    void Index(int index)
    {
        if (m_nCurrent < 0) {
            m_nCurrent = index;
            return;
        }
        const int next = m_next[std::size_t(m_nCurrent * 4 + index)];
        if (next >= 0) {
            m_nCurrent = next;
            return;
        }
        Emit(m_nCurrent);
        // Code 4095 was the last that fits in 12 bits, so the table is cleared instead of gaining
        // an entry; the current index begins a new string either way.
        if (m_nNextFree == 4096)
            Clear();
        else
            m_next[std::size_t(m_nCurrent * 4 + index)] = std::int16_t(m_nNextFree);
        m_nCurrent = index;
    }
    void End()
    {
        if (m_nCurrent >= 0)
            Emit(m_nCurrent);
        m_codes.Put(5);
        m_codes.Finish();
    }

private:
    void Emit(int code)
    {
        m_codes.Put(unsigned(code));
        // A decoder adds no entry for the first code after a clear, so the count stands still for
        // it. The second code brings it to 7 and the third to 8, from where codes take 4 bits.
        if (!m_bFirst && ++m_nNextFree == (1 << m_codes.Width()) && m_codes.Width() < 12)
            m_codes.SetWidth(m_codes.Width() + 1);
        m_bFirst = false;
    }
    void Clear()
    {
        // Must be written before the width drops, as the decoder still reads it in the old width.
        m_codes.Put(4);
        m_codes.SetWidth(3);
        m_nNextFree = 6;
        m_bFirst = true;
        std::fill(m_next.begin(), m_next.end(), std::int16_t(-1));
    }

    GifCodePacker m_codes;
    // The code of each string extended by one index, at code * 4 + index, or -1 if there is none
    // yet.
    std::vector<std::int16_t> m_next = std::vector<std::int16_t>(4096 * 4, -1);
    // The code of the string matched but not yet written, or -1 before the first index.
    int m_nCurrent = -1;
    int m_nNextFree = 6;
    bool m_bFirst = true;
};

} // namespace

bool WriteGif(const fs::path &path, int width, int height, bool interlaced, bool transparentCorner)
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe16(gif, width);
    PutLe16(gif, height);
    // The flags announce a global table of 2 to the power (1 + 1) = 4 colours, which must follow
    // at once.
    gif.insert(gif.end(), {0x81, 0, 0});
    for (const Rgb &c : kQuadrants)
        gif.insert(gif.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
    // Marks index 3 as transparent; this block has to stand before the image it applies to.
    if (transparentCorner)
        gif.insert(gif.end(), {0x21, 0xF9, 4, 1, 0, 0, 3, 0});
    gif.push_back(0x2C);
    PutLe16(gif, 0);
    PutLe16(gif, 0);
    PutLe16(gif, width);
    PutLe16(gif, height);
    gif.push_back(interlaced ? 0x40 : 0);
    // The code size of 2 is what makes 4 the clear code and 5 the end code in GifLzwWriter.
    gif.push_back(2);
    std::vector<std::uint8_t> codes;
    GifLzwWriter lzw(codes);
    // The coder sees one run of indices, so a string may go on from one row into the next.
    const auto row = [&](int y) {
        for (int x = 0; x < width; ++x)
            lzw.Index(QuadrantOf(x, y, width, height));
    };
    if (interlaced) {
        // Start and step of the four passes: 8 rows are stored in the order 0, 4, 2, 6, 1, 3, 5,
        // 7.
        for (const auto &[from, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = from; y < height; y += step)
                row(y);
    } else {
        for (int y = 0; y < height; ++y)
            row(y);
    }
    lzw.End();
    PutGifSubBlocks(gif, codes);
    gif.push_back(0x3B);
    return WriteBytes(path, gif);
}

std::vector<std::uint8_t> BmpHeaders(int width, int height, int bits, int compression, std::uint32_t dataBytes,
                                     int colours)
{
    std::vector<std::uint8_t> h = {'B', 'M'};
    // A file header of 14 bytes and an info header of 40, then 4 bytes per colour: with 4 colours
    // the pixels start at 70.
    const std::uint32_t dataAt = 54 + 4 * std::uint32_t(colours);
    PutLe32(h, dataAt + dataBytes);
    PutLe32(h, 0);
    PutLe32(h, dataAt);
    PutLe32(h, 40);
    PutLe32(h, std::uint32_t(width));
    // A negative height wraps to its two's complement form, which a reader takes to mean top row
    // first.
    PutLe32(h, std::uint32_t(height));
    PutLe16(h, 1);
    PutLe16(h, bits);
    PutLe32(h, std::uint32_t(compression));
    PutLe32(h, dataBytes);
    PutLe32(h, 2835);
    PutLe32(h, 2835);
    PutLe32(h, std::uint32_t(colours));
    PutLe32(h, 0);
    // The palette is taken from kQuadrants, so colours may not exceed its length; 0 writes none,
    // as for 24 bits.
    for (int i = 0; i < colours; ++i) {
        const Rgb &c = kQuadrants[std::size_t(i)];
        h.insert(h.end(), {std::uint8_t(c.b), std::uint8_t(c.g), std::uint8_t(c.r), 0});
    }
    return h;
}


bool WriteBmpRunLengths(const fs::path &path, int width, int height)
{
    std::vector<std::uint8_t> data;
    // The last row first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width;) {
            const int q = QuadrantOf(x, y, width, height);
            int run = 1;
            // A run's length is a single byte and stops at the row's end. In a row 600 wide each
            // half of 300 becomes runs of 255 and 45.
            while (run < 255 && x + run < width && QuadrantOf(x + run, y, width, height) == q)
                ++run;
            data.insert(data.end(), {std::uint8_t(run), std::uint8_t(q)});
            x += run;
        }
        // A count of 0 is an escape: 0 here ends the row, and the 1 after the loop ends the
        // bitmap.
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    std::vector<std::uint8_t> bmp = BmpHeaders(width, height, 8, 1, std::uint32_t(data.size()), 4);
    bmp.insert(bmp.end(), data.begin(), data.end());
    return WriteBytes(path, bmp);
}

bool WriteBmp24(const fs::path &path, int width, int height, bool topDown)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16. The
    // padding stays zero because the loop below never touches it.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    std::ofstream out(path, std::ios::binary);
    const std::vector<std::uint8_t> h =
        BmpHeaders(width, topDown ? -height : height, 24, 0, std::uint32_t(stride * std::size_t(height)), 0);
    out.write(reinterpret_cast<const char *>(h.data()), std::streamsize(h.size()));
    std::vector<std::uint8_t> rgb, row(stride, 0);
    for (int line = 0; line < height; ++line) {
        QuadrantRow(topDown ? line : height - 1 - line, width, height, rgb);
        for (int x = 0; x < width; ++x) {
            row[std::size_t(3 * x)] = rgb[std::size_t(3 * x + 2)];
            row[std::size_t(3 * x + 1)] = rgb[std::size_t(3 * x + 1)];
            row[std::size_t(3 * x + 2)] = rgb[std::size_t(3 * x)];
        }
        out.write(reinterpret_cast<const char *>(row.data()), std::streamsize(stride));
    }
    // Also false if the file couldn't be opened, since the stream then fails from the start.
    return static_cast<bool>(out);
}

bool WriteTiff(const fs::path &path, int width, int height, TiffKind kind)
{
    // TIFFClose also writes out what is pending, the directory included, so the file is complete
    // only when this pointer goes.
    const std::unique_ptr<TIFF, void (*)(TIFF *)> tiff(TIFFOpen(path.c_str(), "w"), &TIFFClose);
    if (!tiff)
        return false;
    TIFF *t = tiff.get();
    const bool planes = kind == TiffKind::PlanesInStrips || kind == TiffKind::PlanesOneStrip;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // This setting belongs to the deflate codec and is known only after the compression has been
    // chosen.
    TIFFSetField(t, TIFFTAG_ZIPQUALITY, 1);
    std::vector<std::uint8_t> rgb;
    if (kind == TiffKind::Tiles) {
        constexpr int kTile = 512;
        TIFFSetField(t, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, kTile);
        std::vector<std::uint8_t> tile(std::size_t(kTile) * kTile * 3);
        // Tiles always have their full size, so those at the edges run past the picture: a width
        // of 600 takes two, the second covering 512 to 1023.
        for (int ty = 0; ty < height; ty += kTile)
            for (int tx = 0; tx < width; tx += kTile) {
                for (int y = 0; y < kTile; ++y)
                    for (int x = 0; x < kTile; ++x) {
                        const Rgb c = kQuadrants[std::size_t(QuadrantOf(tx + x, ty + y, width, height))];
                        std::uint8_t *p = tile.data() + 3 * (std::size_t(y) * kTile + std::size_t(x));
                        p[0] = std::uint8_t(c.r);
                        p[1] = std::uint8_t(c.g);
                        p[2] = std::uint8_t(c.b);
                    }
                if (TIFFWriteTile(t, tile.data(), std::uint32_t(tx), std::uint32_t(ty), 0, 0) < 0)
                    return false;
            }
        return true;
    }
    // Everything but PlanesInStrips gets a single strip as high as the picture, or one such strip
    // per plane.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, std::uint32_t(kind == TiffKind::PlanesInStrips ? 64 : height));
    if (!planes) {
        for (int y = 0; y < height; ++y) {
            QuadrantRow(y, width, height, rgb);
            if (TIFFWriteScanline(t, rgb.data(), std::uint32_t(y), 0) < 0)
                return false;
        }
        return true;
    }
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(width));
    // One sample's whole plane is written before the next begins, keeping the rows of each
    // compressed strip in order; each row is therefore worked out three times.
    for (std::uint16_t sample = 0; sample < 3; ++sample)
        for (int y = 0; y < height; ++y) {
            QuadrantRow(y, width, height, rgb);
            for (int x = 0; x < width; ++x)
                plane[std::size_t(x)] = rgb[3 * std::size_t(x) + sample];
            if (TIFFWriteScanline(t, plane.data(), std::uint32_t(y), sample) < 0)
                return false;
        }
    return true;
}

namespace {

struct Decompressor {
    JpegErrorTrap trap;
    jpeg_decompress_struct cinfo{};
    bool created = false;
    ~Decompressor()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Fills the caller's picture, which may be left partly filled when this returns false; ReadJpeg
// then drops it.
bool DecompressAll(Decompressor &d, std::FILE *in, RgbPicture &picture)
{
    d.cinfo.err = d.trap.Install();
    if (setjmp(d.trap.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    jpeg_stdio_src(&d.cinfo, in);
    jpeg_read_header(&d.cinfo, TRUE);
    // Set after the header is read, because reading it picks a default that would replace this
    // choice, and before decompression starts.
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    // The output size is settled only once decompression has started.
    picture.size = {int(d.cinfo.output_width), int(d.cinfo.output_height)};
    picture.rgb.resize(std::size_t(picture.size.width) * std::size_t(picture.size.height) * 3);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = picture.rgb.data() + std::size_t(d.cinfo.output_scanline) * picture.size.width * 3;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

} // namespace

std::optional<RgbPicture> ReadJpeg(const fs::path &path)
{
    const File in(std::fopen(path.c_str(), "rb"));
    if (!in)
        return std::nullopt;
    Decompressor d;
    RgbPicture picture;
    if (!DecompressAll(d, in.get(), picture))
        return std::nullopt;
    return picture;
}

// Doesn't check its arguments: x and y must lie inside the picture.
Rgb PixelAt(const RgbPicture &picture, int x, int y)
{
    const std::uint8_t *p =
        picture.rgb.data() + 3 * (std::size_t(y) * std::size_t(picture.size.width) + std::size_t(x));
    return {p[0], p[1], p[2]};
}

} // namespace large_pictures
