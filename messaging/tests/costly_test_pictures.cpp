#include "costly_test_pictures.h"

#include "jpeg_test_bits.h"
#include "large_test_pictures.h"
#include "picture_bytes.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include <zlib.h>

namespace fs = std::filesystem;

namespace large_pictures {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

} // namespace

bool WriteJpegOfEmptyScans(const fs::path &path, int width, int height, int acScans)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    std::FILE *out = file.get();
    JpegProgressiveHead(out, width, height, 1);
    // One code of one bit in each table: an average's difference of 0, and
    // an end-of-band run of 1024 blocks and more (ten bits follow).
    std::vector<std::uint8_t> dc(17, 0), ac(17, 0);
    dc[0] = 0x00;
    ac[0] = 0x10;
    dc[1] = ac[1] = 1;
    dc.push_back(0);
    ac.push_back(0xA0);
    JpegSegment(out, 0xC4, dc);
    JpegSegment(out, 0xC4, ac);
    // The averages' scan, its data empty: the next marker follows at once.
    JpegSegment(out, 0xDA, {1, 1, 0x00, 0, 0, 0});
    const long long blocks = (static_cast<long long>(width) + 7) / 8 * ((static_cast<long long>(height) + 7) / 8);
    for (int scan = 0; scan < acScans; ++scan) {
        JpegSegment(out, 0xDA, {1, 1, 0x00, 1, 63, 0});
        JpegBitWriter bits(out);
        for (long long done = 0; done < blocks; done += 1024) {
            bits.Put(0, 1);
            bits.Put(0, 10);
        }
        bits.Finish();
    }
    std::fputc(0xFF, out);
    std::fputc(0xD9, out);
    return std::ferror(out) == 0;
}

namespace {

// A directory entry of a little-endian TIFF: a value of one SHORT or LONG,
// or the offset of the values.
void PutTiffEntry(std::vector<std::uint8_t> &out, int tag, int type, std::uint32_t count, std::uint32_t value)
{
    PutLe16(out, tag);
    PutLe16(out, type);
    PutLe32(out, count);
    if (type == 3 && count == 1) {
        PutLe16(out, int(value));
        PutLe16(out, 0);
    } else {
        PutLe32(out, value);
    }
}

constexpr int kShort = 3, kLong = 4;

std::vector<std::uint8_t> TiffHeader(int entries)
{
    std::vector<std::uint8_t> out = {'I', 'I', 42, 0};
    PutLe32(out, 8);
    PutLe16(out, entries);
    return out;
}

} // namespace

bool WriteFaxTiffOfRepeatedRows(const fs::path &path, int width, int height)
{
    // Each row's single code is the bit 1 ("vertical, no offset").
    const std::uint32_t dataBytes = (std::uint32_t(height) + 7) / 8;
    constexpr int kEntries = 9;
    const std::uint32_t dataAt = 8 + 2 + 12 * kEntries + 4;
    std::vector<std::uint8_t> tiff = TiffHeader(kEntries);
    PutTiffEntry(tiff, 256, kLong, 1, std::uint32_t(width));
    PutTiffEntry(tiff, 257, kLong, 1, std::uint32_t(height));
    PutTiffEntry(tiff, 258, kShort, 1, 1);
    PutTiffEntry(tiff, 259, kShort, 1, 4);
    PutTiffEntry(tiff, 262, kShort, 1, 0);
    PutTiffEntry(tiff, 273, kLong, 1, dataAt);
    PutTiffEntry(tiff, 277, kShort, 1, 1);
    PutTiffEntry(tiff, 278, kLong, 1, std::uint32_t(height));
    PutTiffEntry(tiff, 279, kLong, 1, dataBytes);
    PutLe32(tiff, 0);
    tiff.resize(dataAt + dataBytes, 0xFF);
    return WriteBytes(path, tiff);
}

bool WriteTiffInOneTile(const fs::path &path, int side)
{
    constexpr int kEntries = 12;
    const std::uint32_t bitsAt = 8 + 2 + 12 * kEntries + 4;
    const std::uint32_t dataAt = bitsAt + 8;
    const std::uint32_t dataBytes = std::uint32_t(side) * std::uint32_t(side) * 8;
    std::vector<std::uint8_t> tiff = TiffHeader(kEntries);
    PutTiffEntry(tiff, 256, kLong, 1, std::uint32_t(side));
    PutTiffEntry(tiff, 257, kLong, 1, std::uint32_t(side));
    PutTiffEntry(tiff, 258, kShort, 4, bitsAt);
    PutTiffEntry(tiff, 259, kShort, 1, 1);
    PutTiffEntry(tiff, 262, kShort, 1, 2);
    PutTiffEntry(tiff, 277, kShort, 1, 4);
    PutTiffEntry(tiff, 284, kShort, 1, 1);
    PutTiffEntry(tiff, 322, kLong, 1, std::uint32_t(side));
    PutTiffEntry(tiff, 323, kLong, 1, std::uint32_t(side));
    PutTiffEntry(tiff, 324, kLong, 1, dataAt);
    PutTiffEntry(tiff, 325, kLong, 1, dataBytes);
    // The fourth sample is alpha, not multiplied into the colours.
    PutTiffEntry(tiff, 338, kShort, 1, 2);
    PutLe32(tiff, 0);
    for (int i = 0; i < 4; ++i)
        PutLe16(tiff, 16);
    if (!WriteBytes(path, tiff))
        return false;
    std::error_code ec;
    fs::resize_file(path, std::uint64_t{dataAt} + dataBytes, ec);
    return !ec;
}

bool WriteGifOfGrowingStrings(const fs::path &path, int width, int height)
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe16(gif, width);
    PutLe16(gif, height);
    gif.insert(gif.end(), {0x81, 0, 0});
    for (const Rgb &c : kQuadrants)
        gif.insert(gif.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
    gif.push_back(0x2C);
    PutLe16(gif, 0);
    PutLe16(gif, 0);
    PutLe16(gif, width);
    PutLe16(gif, height);
    gif.push_back(0);
    gif.push_back(2);
    constexpr unsigned kClear = 4, kEnd = 5, kFirstFree = 6, kTableSize = 4096;
    const long long pixels = static_cast<long long>(width) * height;
    std::vector<std::uint8_t> data;
    GifCodePacker codes(data);
    long long written = 0;
    while (written < pixels) {
        codes.Put(kClear);
        codes.SetWidth(3);
        codes.Put(0);
        ++written;
        // Each code is the next free one: its string is the last one's and
        // that one's first index again.
        for (unsigned code = kFirstFree; code < kTableSize && written < pixels; ++code) {
            codes.Put(code);
            if (code + 1 == (1u << codes.Width()) && codes.Width() < 12)
                codes.SetWidth(codes.Width() + 1);
            written += code - 4;
        }
    }
    codes.Put(kEnd);
    codes.Finish();
    PutGifSubBlocks(gif, data);
    gif.push_back(0x3B);
    return WriteBytes(path, gif);
}

bool WriteRunLengthBmpEndingAtOnce(const fs::path &path, int width, int height)
{
    // As much data as the least that can hold the pixels, its first code the
    // bitmap's end.
    const std::uint32_t dataBytes = std::uint32_t(static_cast<long long>(width) * height / 1024 + 2);
    std::vector<std::uint8_t> bmp = BmpHeaders(width, height, 8, 1, dataBytes, 4);
    const std::size_t dataAt = bmp.size();
    bmp.resize(dataAt + dataBytes, 0);
    bmp[dataAt + 1] = 1;
    return WriteBytes(path, bmp);
}

namespace {

// A row deflated on its own and ended by a full flush: its bytes refer to
// nothing before them and end on a byte's edge, so they stand for that row
// wherever they are put in a stream of such pieces.
std::optional<std::vector<std::uint8_t>> DeflatedApart(const std::vector<std::uint8_t> &row)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::vector<std::uint8_t> out(deflateBound(&z, uLong(row.size())) + 64);
    z.next_in = const_cast<Bytef *>(row.data());
    z.avail_in = uInt(row.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FULL_FLUSH);
    const bool whole = status == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}

void PutBe32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

void PutPngChunk(std::vector<std::uint8_t> &out, const char *type, const std::vector<std::uint8_t> &data)
{
    PutBe32(out, std::uint32_t(data.size()));
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, std::uint32_t(crc32(0, out.data() + from, uInt(out.size() - from))));
}

} // namespace

bool WriteQuadrantPngQuickly(const fs::path &path, int width, int height)
{
    // The first row of each half unfiltered; every other row the same as
    // the one above it ("up", then zeros).
    const std::size_t rowBytes = 1 + std::size_t(width) * 3;
    std::vector<std::uint8_t> rows[3];
    for (int half = 0; half < 2; ++half) {
        std::vector<std::uint8_t> &row = rows[half];
        row.reserve(rowBytes);
        row.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Rgb c = kQuadrants[std::size_t(QuadrantOf(x, half == 0 ? 0 : height - 1, width, height))];
            row.insert(row.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
        }
    }
    rows[2].assign(rowBytes, 0);
    rows[2][0] = 2;
    std::optional<std::vector<std::uint8_t>> deflated[3];
    uLong adlers[3];
    for (int i = 0; i < 3; ++i) {
        deflated[i] = DeflatedApart(rows[i]);
        if (!deflated[i])
            return false;
        adlers[i] = adler32(adler32(0, nullptr, 0), rows[i].data(), uInt(rowBytes));
    }
    std::vector<std::uint8_t> stream = {0x78, 0xDA};
    uLong adler = adler32(0, nullptr, 0);
    for (int y = 0; y < height; ++y) {
        const bool first = y == 0 || QuadrantOf(0, y, width, height) != QuadrantOf(0, y - 1, width, height);
        const int kind = first ? (y == 0 ? 0 : 1) : 2;
        stream.insert(stream.end(), deflated[kind]->begin(), deflated[kind]->end());
        adler = adler32_combine(adler, adlers[kind], z_off_t(rowBytes));
    }
    // An empty last block, then the check of the whole.
    stream.insert(stream.end(), {0x03, 0x00});
    PutBe32(stream, std::uint32_t(adler));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBe32(ihdr, std::uint32_t(width));
    PutBe32(ihdr, std::uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PutPngChunk(png, "IHDR", ihdr);
    PutPngChunk(png, "IDAT", stream);
    PutPngChunk(png, "IEND", {});
    return WriteBytes(path, png);
}

} // namespace large_pictures
