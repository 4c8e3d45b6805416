/*
 * Tests how a picture is made ready to be sent, from reading its size, through scanning its
 * structure, to the whole preparation. Small builders put together PNG, GIF, JPEG, BMP and TIFF
 * files byte by byte, so that a test can break exactly one length, offset or field. The header and
 * scan tests write these bytes to a temporary folder and read them back from there. The
 * preparation tests run MmsPicturePreparer over a FakeCodec, which decodes nothing and returns
 * files of a computed length, so the chosen quality can be worked out by hand. Nothing here needs
 * pixels that really decode.
 */
#include "mms_picture.h"
#include "mms_picture_scan.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These four build each string from a list of chars, not from a literal, so zero bytes are kept:
// Be16(100) is 00 64, Le16(100) is 64 00.
std::string Be16(int v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
// Both halves are below 65536, so the cast to int loses nothing.
std::string Be32(uint32_t v) { return Be16(int(v >> 16)) + Be16(int(v & 0xFFFF)); }
std::string Le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16)); }

// Stops after the 13 bytes of IHDR data, with no CRC and a bit depth of zero: enough for
// ReadPictureHeader, while the tests of the scan need Ihdr.
std::string PngHeader(uint32_t w, uint32_t h)
{
    return std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string(5, '\0');
}

// The CRC-32 that PNG uses, bit by bit and without a table; speed does not matter at these sizes.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One PNG chunk; `claimed` is the length its header states when not the real one.
std::string PngChunk(const std::string& type, const std::string& data, std::optional<uint32_t> claimed = {})
{
    // The CRC covers type and data but not the length, so a chunk with a false `claimed` length
    // still has a correct CRC.
    return Be32(claimed.value_or(uint32_t(data.size()))) + type + data + Be32(Crc32(type + data));
}

// Always 25 bytes: length 4, type 4, data 13, CRC 4. The defaults are 8 bits a sample and colour
// type 2, which is RGB.
std::string Ihdr(uint32_t w, uint32_t h, int depth = 8, int colour = 2)
{
    return PngChunk("IHDR", Be32(w) + Be32(h) + std::string{char(depth), char(colour), 0, 0, 0});
}

// A whole PNG by its structure (its image data is not deflate data; only
// the scan reads these).
std::string PngFile(uint32_t w, uint32_t h, size_t idatBytes, const std::string& before = "")
{
    // `before` goes between IHDR and IDAT, the place for chunks that the decoder should not be
    // given.
    return std::string("\x89PNG\r\n\x1A\n", 8) + Ihdr(w, h) + before + PngChunk("IDAT", std::string(idatBytes, 'd')) +
           PngChunk("IEND", "");
}

// One frame whose size may differ from the screen's. Without extensions its parts are 13 bytes of
// header and screen, 6 of palette, 10 of image descriptor, 1 of code size, then the data blocks.
// No trailer byte is added, so a caller can append further blocks.
std::string GifFile(int screenW, int screenH, int frameW, int frameH, const std::string& extensions, size_t dataBytes)
{
    // 0x80 announces a global palette of two colours, which the six zero bytes supply; without
    // them the reader would take the next block for palette.
    std::string gif = "GIF89a" + Le16(screenW) + Le16(screenH) + std::string{char(0x80), 0, 0} + std::string(6, '\0');
    gif += extensions;
    gif += "\x2C" + Le16(0) + Le16(0) + Le16(frameW) + Le16(frameH) + std::string(1, '\0') + std::string(1, 2);
    // A GIF data block holds at most 255 bytes behind its count byte: 300 bytes become blocks of
    // 255 and 45.
    for (size_t left = dataBytes; left > 0;) {
        const size_t n = std::min<size_t>(left, 255);
        gif += char(n) + std::string(n, 'L');
        left -= n;
    }
    // A block of length zero ends the frame's data.
    gif += std::string(1, '\0');
    return gif;
}

// Data is cut into blocks of up to 255 bytes and closed by an empty one, so 4 bytes of data make 8
// in all: introducer, label, count, data, end.
std::string GifExtension(int label, const std::string& data)
{
    std::string out = "\x21" + std::string(1, char(label));
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string piece = data.substr(at, 255);
        out += char(piece.size()) + piece;
    }
    return out + std::string(1, '\0');
}

std::string JpegSegment(int marker, const std::string& data)
{
    // The length field counts its own two bytes but not the marker, hence the + 2; data can be at
    // most 65533 bytes.
    return std::string{char(0xFF), char(marker)} + Be16(int(data.size()) + 2) + data;
}

// The tables hold only filler letters, so this is a JPEG by its segments alone and could not be
// decoded. `extra` goes straight after the start marker, before the first segment.
std::string JpegFile(int w, int h, int components, const std::string& scanData, const std::string& extra = "")
{
    // A frame header gives the height before the width. Each component then takes three bytes: id,
    // sampling 1 x 1 and table 0.
    std::string sof = std::string(1, 8) + Be16(h) + Be16(w) + std::string(1, char(components));
    for (int c = 0; c < components; ++c) sof += std::string{char(c + 1), char(0x11), 0};
    std::string sos = std::string(1, char(components));
    for (int c = 0; c < components; ++c) sos += std::string{char(c + 1), 0};
    sos += std::string{0, 63, 0};
    return "\xFF\xD8" + extra + JpegSegment(0xDB, std::string(65, 'q')) + JpegSegment(0xC0, sof) +
           JpegSegment(0xC4, std::string(20, 'h')) + JpegSegment(0xDA, sos) + scanData + "\xFF\xD9";
}

std::string JpegHeader(int w, int h)
{
    // An APP1 segment before the frame header, as cameras write them.
    std::string app1 = "\xFF\xE1" + Be16(2 + 100) + std::string(100, 'x');
    // Marker 0xC2 is a progressive frame, and its length of 11 is 2 + 1 + 2 + 2 + 1 + 3. The two
    // 0xFF put before it below are fill, which JPEG allows ahead of a marker.
    std::string sof = "\xFF\xC2" + Be16(11) + std::string(1, 8) + Be16(h) + Be16(w) + std::string(1, 1) +
                      std::string(3, '\0');
    return "\xFF\xD8" + app1 + std::string("\xFF\xFF", 2) + sof + "\xFF\xDA";
}

// 54 bytes: 14 of file header and 40 of picture header. A negative height, stored as its two's
// complement, means rows from the top down. Tests patch the bits per pixel at offset 28 and the
// number of palette colours at offset 46.
std::string BmpHeader(int32_t w, int32_t h)
{
    return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(uint32_t(w)) + Le32(uint32_t(h)) + Le16(1) +
           Le16(24) + std::string(24, '\0');
}

std::string TiffHeader(bool little, int w, int h)
{
    auto u16 = little ? Le16 : Be16;
    auto u32 = little ? Le32 : Be32;
    // Two entries of 12 bytes: the width (256) as a 16-bit value, the height (257) as a 32-bit
    // one. A 16-bit value fills the first half of its four-byte field in either byte order, so
    // u16(0) follows it as padding.
    std::string entries = u16(2) + u16(256) + u16(3) + u32(1) + u16(w) + u16(0) + u16(257) + u16(4) + u32(1) +
                          u32(uint32_t(h));
    // The literals contain a zero byte, so their length is given; the directory starts at offset
    // 8, right behind the header.
    return (little ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + u32(8) + entries + u32(0);
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before a test reads them. An existing file is replaced, which lets loops reuse one path.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(MmsPicture, HeaderSizesWithoutDecoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
        PictureFormat format;
        PictureSize size;
    };
    // The cut PNG ends halfway through its width, which lies at bytes 16 to 19. The JPEG without a
    // frame reaches its scan marker before any frame header. Format and size are left empty where
    // nothing is readable, as the loop skips them.
    const Case cases[] = {
        {"png", PngHeader(3000, 2000), true, PictureFormat::Png, {3000, 2000}},
        {"jpeg after app segment and fill", JpegHeader(4032, 3024), true, PictureFormat::Jpeg, {4032, 3024}},
        {"gif", "GIF89a" + Le16(640) + Le16(480) + std::string(8, '\0'), true, PictureFormat::Gif, {640, 480}},
        {"bmp top-down", BmpHeader(800, -600), true, PictureFormat::Bmp, {800, 600}},
        {"tiff little endian", TiffHeader(true, 1200, 900), true, PictureFormat::Tiff, {1200, 900}},
        {"tiff big endian", TiffHeader(false, 1200, 900), true, PictureFormat::Tiff, {1200, 900}},
        {"text file", "hello, this is not a picture at all", false, {}, {}},
        {"truncated png", PngHeader(10, 10).substr(0, 18), false, {}, {}},
        {"jpeg without frame", std::string("\xFF\xD8\xFF\xDA", 4), false, {}, {}},
        {"zero width png", PngHeader(0, 10), false, {}, {}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.Path() / "picture";
        WriteFile(path, c.bytes);
        const std::optional<PictureHeader> header = ReadPictureHeader(path.string());
        ASSERT_EQ(header.has_value(), c.readable);
        if (!header) continue;
        EXPECT_EQ(header->format, c.format);
        EXPECT_EQ(header->size, c.size);
    }
    // A file that does not exist gives no header, the same answer as one that is no picture.
    EXPECT_FALSE(ReadPictureHeader((folder.Path() / "missing").string()));
}

TEST(MmsPicture, TheDecoderGetsOnlyThePictureOfAWholeFile)
{
    const std::string sig("\x89PNG\r\n\x1A\n", 8);
    const std::string comment = GifExtension(0xFE, std::string(5000, 'c'));
    // A graphic control of 8 bytes, set to transparency with colour 0. It changes how the frame
    // looks, so unlike the comment it is expected to stay in the layout.
    const std::string control = GifExtension(0xF9, std::string{1, 0, 0, 0});
    const std::string app1 = JpegSegment(0xE1, std::string(3000, 'e'));
    const std::string com = JpegSegment(0xFE, "made by a camera");
    const std::string scan = "\x12\x34\xFF\x00\x56\xFF\xD0\x78\x9A\xBC";
    const std::string bmpPixels(100 * 4 * 100, 'p');
    const std::string tiffStrip(16, 'g');
    // A 4 x 4 grey TIFF of one uncompressed strip at offset 8.
    const std::string tiff = std::string("II*\0", 4) + Le32(8 + 16) + tiffStrip + Le16(5) + Le16(256) + Le16(3) +
                             Le32(1) + Le32(4) + Le16(257) + Le16(3) + Le32(1) + Le32(4) + Le16(258) + Le16(3) +
                             Le32(1) + Le32(8) + Le16(273) + Le16(4) + Le32(1) + Le32(8) + Le16(279) + Le16(4) +
                             Le32(1) + Le32(16) + Le32(0);
    std::string tiffOutside = tiff;
    // Counted from the end: 4 bytes of next directory offset, 12 of the last entry, then the
    // 4-byte value of entry 273, the strip's offset. That is byte 70 of 90.
    tiffOutside.replace(tiffOutside.size() - 4 - 12 - 4, 4, Le32(1000000));

    struct Case {
        const char* name;
        std::string bytes;
        std::optional<uint64_t> decodedBytes;  // nullopt: refused
        const char* reason;
    };
    // The sums list the parts that should be kept. For the first PNG they are signature 8, IHDR
    // 25, IDAT 14 and IEND 12, so the text and the profile are gone. In the GIFs, 13 + 6 is header
    // and palette, and the last 1 + 1 + 3 + 1 is code size, block count, data and end. The JPEG
    // cut to 94 bytes ends inside its Huffman segment, which runs from byte 84 to 108.
    const Case cases[] = {
        {"png with text and a profile",
         sig + Ihdr(2, 2) + PngChunk("tEXt", "Comment\0hi") + PngChunk("iCCP", std::string(900, 'i')) +
             PngChunk("IDAT", "dd") + PngChunk("IEND", ""),
         8 + 25 + 14 + 12, ""},
        {"png cut before its end chunk", sig + Ihdr(2, 2) + PngChunk("IDAT", "dd"), std::nullopt, "ends before"},
        {"png of no known depth", sig + Ihdr(2, 2, 3, 2) + PngChunk("IDAT", "dd") + PngChunk("IEND", ""),
         std::nullopt, "no known kind"},
        {"png claiming pixels beyond its data", PngFile(20000, 20000, 1000), std::nullopt, "cannot hold the pixels"},
        {"gif with a comment and a second frame", GifFile(1, 1, 1, 1, comment + control, 3) + "\x2C" + std::string(20, 'x'),
         13 + 6 + control.size() + 10 + 1 + 1 + 3 + 1, ""},
        {"gif whose graphic control is longer than its 4 bytes",
         GifFile(1, 1, 1, 1, GifExtension(0xF9, std::string(5, '\0')), 3), 13 + 6 + 10 + 1 + 1 + 3 + 1, ""},
        // The decoder stops after the block whose codes fill the frame and
        // would read the next blocks' data as blocks of the file.
        {"gif whose data goes on after its frame is full", GifFile(1, 1, 1, 1, "", 300), 13 + 6 + 10 + 1 + 1 + 255 + 1,
         ""},
        {"gif whose comment runs past the file", GifFile(1, 1, 1, 1, comment, 3).substr(0, 2000), std::nullopt,
         "past the end"},
        {"gif without a frame", GifFile(1, 1, 1, 1, "", 3).substr(0, 19) + "\x3B", std::nullopt, "no frame"},
        {"jpeg with camera data and a comment", JpegFile(8, 8, 1, scan, app1 + com), std::nullopt, ""},
        {"jpeg claiming pixels beyond its data", JpegFile(4000, 3000, 3, scan), std::nullopt, "cannot hold the pixels"},
        {"jpeg segment past the file", JpegFile(8, 8, 1, scan).substr(0, 94), std::nullopt, "past the end"},
        {"bmp with all its pixels", BmpHeader(100, 100).replace(28, 2, Le16(32)) + bmpPixels, 54 + bmpPixels.size(), ""},
        {"bmp without its pixels", BmpHeader(100, 100) + std::string(1000, 'p'), std::nullopt,
         "cannot hold the pixels"},
        // 3 x 2 at 24 bits: rows of 9 bytes padded to 12, the last one unpadded.
        {"bmp whose last row lacks its padding", BmpHeader(3, 2) + std::string(12 + 9, 'p'), 54 + 12 + 9, ""},
        {"bmp a byte short of its last row", BmpHeader(3, 2) + std::string(12 + 8, 'p'), std::nullopt,
         "cannot hold the pixels"},
        {"bmp of a million colours", BmpHeader(4, 4).replace(28, 2, Le16(8)).replace(46, 4, Le32(1000000)),
         std::nullopt, "palette"},
        {"tiff whole", tiff, tiff.size(), ""},
        {"tiff strip outside the file", tiffOutside, std::nullopt, "past the end"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.Path() / "picture";
        WriteFile(path, c.bytes);
        std::string reason;
        const std::optional<PictureLayout> layout = ScanPictureFile(path.string(), reason);
        // Three outcomes share two fields: a number means accepted with that many bytes, no number
        // with a reason means refused, and no number with an empty reason means accepted with its
        // bytes not counted. The last serves the JPEG with camera data, whose bytes are compared
        // below.
        const bool refused = c.decodedBytes == std::nullopt && *c.reason != '\0';
        ASSERT_EQ(layout.has_value(), !refused) << reason;
        if (refused) {
            // Only a part of the reason is matched, so its wording may grow around that part.
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
            continue;
        }
        if (c.decodedBytes) {
            EXPECT_EQ(layout->Bytes(), *c.decodedBytes);
        }
    }

    // Camera data, comments and stray bytes between segments are left out
    // of a JPEG; the rest is its file in order.
    const struct {
        const char* name;
        std::string extra;
    } jpegs[] = {
        {"camera data and a comment", app1 + com},
        {"stray bytes before a marker", std::string("ab\0c", 4)},
        {"stray bytes after a comment", com + "xyz"},
    };
    for (const auto& j : jpegs) {
        SCOPED_TRACE(j.name);
        const std::string withExtra = JpegFile(8, 8, 1, scan, j.extra);
        const fs::path path = folder.Path() / "camera.jpg";
        WriteFile(path, withExtra);
        std::string reason;
        const std::optional<PictureLayout> layout = ScanPictureFile(path.string(), reason);
        ASSERT_TRUE(layout) << reason;
        std::string decoded;
        // A segment is either bytes of its own (`literal`) or a range of the source file; joined
        // in order they are what the decoder reads.
        for (const PictureSegment& segment : layout->segments)
            decoded += segment.literal.empty() ? withExtra.substr(segment.offset, segment.length) : segment.literal;
        // Compared with the same JPEG built without `extra`, so a byte lost from a real segment
        // fails as surely as a stray one kept.
        EXPECT_EQ(decoded, JpegFile(8, 8, 1, scan));
    }
}

TEST(MmsPicture, ScaledSize)
{
    struct Case {
        PictureSize source;
        PictureSize expected;
    };
    // One factor serves both sides. 3000 x 2000 is brought to a width of 1488, a factor of 0.496,
    // and 2000 x 0.496 is 992. 100 x 1440 is brought to a height of 1424, which leaves 98.9 of the
    // width, cut to 98. A width of 1500 already shrinks while 1499 x 1439 stays as it is.
    const Case cases[] = {
        {{3000, 2000}, {1488, 992}},
        {{1500, 100}, {1488, 99}},
        {{1499, 1439}, {1499, 1439}},
        {{100, 1440}, {98, 1424}},
        {{640, 480}, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source.width) + "x" + std::to_string(c.source.height));
        const PictureSize scaled = ScaledMmsSize(c.source);
        // The product may land a hair below the whole number.
        EXPECT_NEAR(scaled.width, c.expected.width, 1);
        EXPECT_EQ(scaled.height, c.expected.height);
        // Strictly below: a side equal to the limit counts as too large.
        EXPECT_LT(scaled.width, kMmsMaxWidth);
        EXPECT_LT(scaled.height, kMmsMaxHeight);
    }
}

TEST(MmsPicture, QualitySearchSettlesOnTheHighestThatFits)
{
    struct Case {
        const char* name;
        int fitsUpTo;  // highest quality whose file fits; -1 none
        int quality;
        std::vector<int> encoded;
    };
    // Each step tries the middle of the two bounds, rounded down, and the quality tried becomes
    // the new lower bound if it fits, else the upper. Up to 80: 50 and 75 fit, 87 and 81 do not,
    // 78, 79 and 80 fit, and the middle of 80 and 81 is 80 again, which ends the search. The upper
    // bound itself is never tried, so 99 is the best possible result.
    const Case cases[] = {
        {"fits everywhere", 100, 99, {50, 75, 87, 93, 96, 98, 99, 99}},
        {"fits up to 80", 80, 80, {50, 75, 87, 81, 78, 79, 80, 80}},
        {"only 0 fits", 0, 0, {50, 25, 12, 6, 3, 1, 0}},
        {"nothing fits", -1, -1, {50, 25, 12, 6, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> encoded;
        const FittedJpeg fitted = FitJpegQuality(
            [&](int q) -> std::optional<std::string> {
                encoded.push_back(q);
                // 1000 bytes are well within the limit of a sent file and 400000 well over it, so
                // only the quality decides.
                return std::string(q <= c.fitsUpTo ? 1000 : 400000, 'j');
            },
            0, 100);
        EXPECT_EQ(fitted.quality, c.quality);
        EXPECT_EQ(encoded, c.encoded);
        if (c.quality >= 0) {
            EXPECT_LE(fitted.bytes.size(), kMmsMaxFileBytes);
        }
    }
    // An encoder that fails ends the search at once instead of counting as a file too large: one
    // encoding, and -1 as when nothing fits.
    const FittedJpeg failed = FitJpegQuality([](int) { return std::optional<std::string>(); }, 0, 100);
    EXPECT_EQ(failed.quality, -1);
    EXPECT_EQ(failed.encodings, 1);
}

TEST(MmsPicture, NamesAndExtensions)
{
    TempFolder folder;
    const std::string dir = folder.Path().string();
    EXPECT_EQ(FreePictureName(dir, "20261213074000", 99), dir + "/20261213074000_00.jpg");
    WriteFile(folder.Path() / "20261213074000_00.jpg", "x");
    WriteFile(folder.Path() / "20261213074000_01.jpg", "x");
    EXPECT_EQ(FreePictureName(dir, "20261213074000", 99), dir + "/20261213074000_02.jpg");
    // The last argument is the highest number allowed. With 00 and 01 taken and 1 the highest, no
    // name is left; the -1 below sets no such limit.
    EXPECT_FALSE(FreePictureName(dir, "20261213074000", 1));
    EXPECT_EQ(FreePictureName(dir, "20261213074000", -1), dir + "/20261213074000_02.jpg");

    struct Case {
        const char* name;
        bool accepted;
    };
    // Upper and lower case are equal, and only the last extension counts, so f.png.txt is refused.
    const Case cases[] = {{"a.JPG", true}, {"b.jpeg", true}, {"c.Tiff", true}, {"d.gif", true},
                          {"e.webp", false}, {"noext", false}, {"f.png.txt", false}};
    for (const Case& c : cases) EXPECT_EQ(IsAcceptedPictureExtension(c.name), c.accepted) << c.name;
    EXPECT_EQ(PictureFileName("/home/u/사진/a.png"), "a.png");
}

// A codec whose JPEG shrinks with the quality: bytesPerQuality * q + base.
class FakeCodec : public IMmsPictureCodec {
public:
    // Counts the call even when it is told to fail, so a test can prove that the codec was never
    // reached. The size is known only after a successful load.
    bool Load(const std::string&, const PictureLayout& layout) override
    {
        loadedBytes = layout.Bytes();
        ++loads;
        if (!loadOk) return false;
        size = decodedSize;
        return true;
    }
    PictureSize Size() const override { return size; }
    // Takes on the requested size, as a decoder that scales while it reads would, and keeps it for
    // the test to check.
    MmsDecodeResult Decode(PictureSize to) override
    {
        decodedAt = to;
        size = to;
        return decodeResult;
    }
    std::optional<std::string> EncodeJpeg(int quality) override
    {
        // With the defaults, quality 76 gives 305000 bytes and 77 gives 309000, on either side of
        // the limit.
        return std::string(size_t(base + bytesPerQuality * quality), 'j');
    }

    PictureSize decodedSize{3000, 2000};
    PictureSize size;
    // Empty until Decode runs; a test resets it to be sure that a later value comes from a new
    // call.
    std::optional<PictureSize> decodedAt;
    MmsDecodeResult decodeResult = MmsDecodeResult::Decoded;
    bool loadOk = true;
    int loads = 0;
    uint64_t loadedBytes = 0;
    uint64_t base = 1000, bytesPerQuality = 4000;
};

TEST(MmsPicture, PreparationRefusesBeforeDecoding)
{
    struct Case {
        const char* name;
        std::string header;
        uint64_t fileBytes;  // grown sparse to this size
        MmsPrepareError error;
    };
    // The order of the checks shows in the errors: a bare header of 32768 x 10 is refused for its
    // sides although its pixels are missing too, while 20000 x 20000 passes that check and fails
    // for its data. In the last GIF, byte 31 is the first of the data (13 + 6 + 10 + 1 + 1). Read
    // in 3-bit codes from the low end, 0x3C is 4, the clear code, then 7, where 6 is the first
    // entry that could be made.
    const Case cases[] = {
        {"over 100 MB", PngHeader(100, 100), kMmsMaxSourceBytes + 1, MmsPrepareError::FileTooLarge},
        {"side of 32768", PngHeader(32768, 10), 0, MmsPrepareError::ResolutionTooLarge},
        {"height of 32768", PngHeader(10, 32768), 0, MmsPrepareError::ResolutionTooLarge},
        // Within the limits, but no data for its pixels.
        {"20000 x 20000 of a header alone", PngHeader(20000, 20000), 0, MmsPrepareError::WriteFailed},
        {"not a picture", "plain text pretending to be a png", 0, MmsPrepareError::WriteFailed},
        // 86 bytes whose text chunk claims 2 GB: a picture that cannot be read.
        {"text chunk past the file",
         std::string("\x89PNG\r\n\x1A\n", 8) + Ihdr(1, 1) + PngChunk("tEXt", std::string(41, 't'), 0x7FFFFFF0u), 0,
         MmsPrepareError::WriteFailed},
        {"no data for its pixels", PngFile(30000, 3000, 100), 0, MmsPrepareError::WriteFailed},
        {"a frame far larger than its screen", GifFile(1, 1, 30000, 30000, "", 10), 0, MmsPrepareError::WriteFailed},
        // Its first code after the clear names an entry not yet made.
        {"a frame whose codes cannot be decoded", GifFile(4, 4, 4, 4, "", 3).replace(31, 1, "\x3C"), 0,
         MmsPrepareError::WriteFailed},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = folder.Path() / "source.png";
        WriteFile(source, c.header);
        // Growing the file adds zeros without writing them out, so a source of over 100 MB costs
        // the test little. Zero leaves the file as written.
        if (c.fileBytes) fs::resize_file(source, c.fileBytes);
        FakeCodec codec;
        MmsPicturePreparer preparer(codec, (folder.Path() / "MMS").string());
        const MmsPrepareResult result = preparer.Prepare(source.string());
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.preparedPath.empty());
        // The point of the test: a refusal must come from the header and the scan alone, whatever
        // the error.
        EXPECT_EQ(codec.loads, 0) << "the decoder never saw the file";
        if (c.name == std::string("text chunk past the file")) {
            EXPECT_EQ(fs::file_size(source), 86u);
        }
        EXPECT_NE(MmsPrepareErrorText(result, "source.png").find("'source.png'"), std::string::npos);
    }
    FakeCodec codec;
    MmsPicturePreparer preparer(codec, (folder.Path() / "MMS").string());
    // A missing file has an error of its own, apart from a file that is there but cannot be read
    // as a picture.
    EXPECT_EQ(preparer.Prepare((folder.Path() / "missing.png").string()).error, MmsPrepareError::SizeUnreadable);
}

TEST(MmsPicture, PreparationScalesAndFits)
{
    TempFolder folder;
    const fs::path source = folder.Path() / "photo.png";
    // The 20000 bytes matter: the pixels take about 18 MB, and deflate packs at most about 1032 to
    // 1, so fewer than some 17500 bytes could not hold them and the scan would refuse the file.
    WriteFile(source, PngFile(3000, 2000, 20000));
    // Nothing in the test creates these two nested folders, so a prepared file can only appear if
    // the preparation makes them.
    const std::string mms = (folder.Path() / "HV Halvick" / "MMS").string();
    // With the clock held still, both pictures get the same time stamp and their names can differ
    // only in the number. The expected names use MmsTimeStamp too, so the time zone of the machine
    // does not matter.
    const auto fixedNow = [] { return std::chrono::system_clock::from_time_t(1800000000); };

    FakeCodec codec;
    MmsPicturePreparer preparer(codec, mms, nullptr, fixedNow);
    const MmsPrepareResult first = preparer.Prepare(source.string());
    ASSERT_EQ(first.error, MmsPrepareError::None);
    ASSERT_TRUE(codec.decodedAt);
    EXPECT_EQ(codec.decodedAt->height, 992);
    EXPECT_EQ(first.quality, 76);  // 1000 + 4000 * 76 <= 307200 < 1000 + 4000 * 77
    EXPECT_EQ(fs::file_size(first.preparedPath), 1000u + 4000u * 76u);
    EXPECT_EQ(first.preparedPath, mms + "/" + MmsTimeStamp(fixedNow()) + "_00.jpg");
    EXPECT_FALSE(fs::exists(first.preparedPath + ".part"));

    // A small picture is still encoded again, at 99, under the next free name.
    codec.decodedSize = {640, 480};
    // Now even quality 99 makes only 1000 + 10 * 99 = 1990 bytes, so the search ends at its top.
    // The file on disk still states 3000 x 2000: the size the codec reports after loading decides
    // the scale.
    codec.bytesPerQuality = 10;
    codec.decodedAt.reset();
    const MmsPrepareResult second = preparer.Prepare(source.string());
    ASSERT_EQ(second.error, MmsPrepareError::None);
    EXPECT_EQ(codec.decodedAt, PictureSize(640, 480)) << "decoded at its own size";
    EXPECT_EQ(second.quality, 99);
    EXPECT_EQ(second.preparedPath, mms + "/" + MmsTimeStamp(fixedNow()) + "_01.jpg");

    // Quality 0 gives exactly `base` bytes, so one byte over the limit there means that no quality
    // can fit.
    codec.base = kMmsMaxFileBytes + 1;
    EXPECT_EQ(preparer.Prepare(source.string()).error, MmsPrepareError::FitFailed);
    // Loading comes before encoding, so this failure is reported even though `base` is still too
    // large to fit.
    codec.loadOk = false;
    const MmsPrepareResult broken = preparer.Prepare(source.string());
    EXPECT_EQ(broken.error, MmsPrepareError::WriteFailed);
    EXPECT_NE(MmsPrepareErrorText(broken, "photo.png").find("에러코드: 1"), std::string::npos);
}

}  // namespace
