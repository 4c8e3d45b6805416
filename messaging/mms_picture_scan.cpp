/*
 * Walks a picture file block by block and gathers, as offset and length runs, the bytes its
 * decoder is to read. ScanPictureFile takes format and size from the header, then runs the one
 * walk of Scan that fits the format. The walks measure the file through a FileWindow, add runs
 * with Keep and compare the data found with the pixels claimed through Enough. All of them write
 * to one shared layout and one shared reason, so runs stand in the order they were added. A walk
 * that fails leaves its runs unfinished, and the layout is handed out only after a walk returned
 * true.
 */
#include "mms_picture_scan.h"

#include "byte_order.h"
#include "file_window.h"
#include "gif_lzw_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Besides being what Find gives when no byte matches, this marks in Gif that no graphic control is
// held.
constexpr std::uint64_t kNone = FileWindow::kNone;

// The most a compressed stream can grow when inflated, per format: deflate
// (PNG, TIFF) 1032 to 1, LZW (GIF, TIFF) with 12-bit codes that each give at
// most 4096 bytes, PackBits 2 bytes for 128. Data below what these allow
// cannot fill the pixels a file claims.
constexpr std::uint64_t kDeflateRatio = 1100;
constexpr std::uint64_t kLzwRatio = 4096;
constexpr std::uint64_t kPackBitsRatio = 64;
// A Huffman-coded JPEG spends at least one bit on every 8x8 block of every
// component; an arithmetic-coded one a small fraction of a bit.
constexpr std::uint64_t kArithmeticBlocksPerByte = 1024;
// Run-length BMPs can skip pixels; none made by a painting program packs
// more than this many pixels into one byte.
constexpr std::uint64_t kRlePixelsPerByte = 1024;
// Sides the arithmetic below takes without overflow; the resolution limit
// refuses far smaller ones before any scan.
constexpr std::uint64_t kMaxScannedSide = 1u << 24;

using byte_order::Be16;
using byte_order::Be32;
using byte_order::Le16;
using byte_order::Le32;

// Holds references only, so the window, the layout and the reason must outlive it. One object
// serves one walk of one file, since the runs of a second walk would be added behind those of the
// first.
class Scan {
public:
    Scan(FileWindow &file, PictureLayout &layout, std::string &reason)
        : m_file(file), m_layout(layout), m_reason(reason)
    {
    }

    // Gives false so that a check can store its reason and leave in one statement. A later call
    // overwrites the reason of an earlier one.
    bool Fail(std::string reason)
    {
        m_reason = std::move(reason);
        return false;
    }

    // Adds a run of the file, joined to the last one where they touch.
    bool Keep(std::uint64_t offset, std::uint64_t length)
    {
        // Two JPEG markers with no scan data between them lead here with a length of 0, and such a
        // run must not take up a segment.
        if (length == 0)
            return true;
        std::vector<PictureSegment> &segments = m_layout.segments;
        // A PNG's signature is kept as 0 to 8 and its IHDR chunk as 25 bytes from 8, which makes
        // one run of 33 bytes. A literal has offset and length 0, so without the test for it a run
        // from offset 0 could be joined to it and be lost, as Length() then counts the literal
        // alone.
        if (!segments.empty() && segments.back().literal.empty() &&
            segments.back().offset + segments.back().length == offset) {
            segments.back().length += length;
            return true;
        }
        // The limit is met only when a new run begins, so thousands of image chunks that touch
        // each other still count as one.
        if (segments.size() >= kMaxPictureSegments)
            return Fail("more separate parts than " + std::to_string(kMaxPictureSegments));
        segments.push_back({offset, length, {}});
        return true;
    }

    // Returns true so that it can close a chain of &&. The segment limit is not applied here; the
    // GIF walk is the one caller and adds a single literal at its end.
    bool KeepLiteral(std::string bytes)
    {
        m_layout.segments.push_back({0, 0, std::move(bytes)});
        return true;
    }

    // The data present must reach the least its format needs for the
    // pixels the file claims.
    bool Enough(std::uint64_t have, std::uint64_t need)
    {
        // The callers round the need down, so it is a lower bound: data of exactly that length
        // passes, and a need of 0 lets any length through.
        if (have < need)
            return Fail("its data (" + std::to_string(have) + " bytes) cannot hold the pixels it claims (at least " +
                        std::to_string(need) + " bytes)");
        return true;
    }

    bool Png();
    bool Gif();
    bool GifFrameDecodes(std::uint64_t data, unsigned codeSize, std::uint64_t pixels, std::uint64_t &stop);
    bool Jpeg();
    bool Bmp();
    bool Tiff(bool little);

private:
    FileWindow &m_file;
    PictureLayout &m_layout;
    std::string &m_reason;
};

// Checks the fixed header first, then walks the chunks from offset 8 again, so that IHDR is kept
// by the same loop as the others. The lengths of the IDAT chunks are summed for the check at the
// end.
bool Scan::Png()
{
    // Signature, chunk length and name, and the 13 bytes of IHDR data: width stands at 16, height
    // at 20, then depth, colour type, compression, filter and interlace from 24 to 28.
    unsigned char ihdr[8 + 8 + 13];
    if (!m_file.Read(0, ihdr, sizeof ihdr) || Be32(ihdr + 8) != 13 || std::memcmp(ihdr + 12, "IHDR", 4) != 0)
        return Fail("no header chunk");
    const std::uint64_t width = Be32(ihdr + 16), height = Be32(ihdr + 20);
    const unsigned depth = ihdr[24], colour = ihdr[25];
    unsigned channels = 0;
    // Channels stays 0 for an unknown colour type as well as for a depth that type does not allow,
    // such as a palette (type 3) of 16 bits, so one test below refuses both. A palette index
    // counts as one channel.
    switch (colour) {
    case 0:
        channels = (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16) ? 1 : 0;
        break;
    case 2:
        channels = (depth == 8 || depth == 16) ? 3 : 0;
        break;
    case 3:
        channels = (depth == 1 || depth == 2 || depth == 4 || depth == 8) ? 1 : 0;
        break;
    case 4:
        channels = (depth == 8 || depth == 16) ? 2 : 0;
        break;
    case 6:
        channels = (depth == 8 || depth == 16) ? 4 : 0;
        break;
    }
    if (channels == 0 || ihdr[26] != 0 || ihdr[27] != 0 || ihdr[28] > 1)
        return Fail("a header of no known kind of PNG");
    if (width > kMaxScannedSide || height > kMaxScannedSide)
        return Fail("sides beyond what is read");
    if (!Keep(0, 8))
        return false;

    static constexpr const char *kKept[] = {"IHDR", "PLTE", "tRNS", "gAMA", "cHRM", "sRGB", "sBIT", "IDAT", "IEND"};
    std::uint64_t idat = 0;
    bool end = false;
    for (std::uint64_t pos = 8; !end;) {
        unsigned char head[8];
        if (!m_file.Read(pos, head, sizeof head))
            return Fail("the file ends before its end chunk");
        const std::uint64_t length = Be32(head);
        // The 12 bytes are length, name and checksum. The eight bytes just read at pos lie in the
        // file, so the subtraction cannot wrap. An IHDR of 13 bytes takes 25, which puts the next
        // chunk at 33.
        if (length > 0x7FFFFFFFu || length + 12 > m_file.Size() - pos)
            return Fail("a chunk of " + std::to_string(length) + " bytes runs past the end of the file");
        const std::string type(reinterpret_cast<const char *>(head + 4), 4);
        if (!std::all_of(type.begin(), type.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            return Fail("a chunk of no name");
        // An IHDR anywhere but at offset 8 is passed over: the pixel count below rests on the
        // first one, and the decoder must not meet another.
        if (std::find(std::begin(kKept), std::end(kKept), type) != std::end(kKept) && !(type == "IHDR" && pos != 8)) {
            if (!Keep(pos, length + 12))
                return false;
        }
        if (type == "IDAT")
            idat += length;
        // Whatever follows the end chunk is neither read nor kept.
        end = type == "IEND";
        pos += length + 12;
    }
    if (idat == 0)
        return Fail("no image data");
    // With sides of at most 2^24, 4 channels and 16 bits this stays within 2^54. A picture of 1000
    // by 1000 in 8-bit RGB makes 24,000,000 bits or 3,000,000 bytes, so at least 2727 bytes of
    // image data are asked for.
    const std::uint64_t bits = width * height * channels * depth;
    return Enough(idat, (bits / 8) / kDeflateRatio);
}

// Passes over extensions until the first frame and returns from within that frame's turn of the
// loop, so later frames are never reached. The frame's blocks are gone through twice: once for
// their lengths, then by GifFrameDecodes for their codes.
bool Scan::Gif()
{
    unsigned char head[13];
    if (!m_file.Read(0, head, sizeof head))
        return Fail("no screen descriptor");
    std::uint64_t pos = 13;
    // The low three bits n give a table of 2^(n+1) colours of 3 bytes each: n = 7 makes 768 bytes,
    // and the first block then starts at 781.
    if (head[10] & 0x80)
        pos += 3u << ((head[10] & 7) + 1);
    if (pos > m_file.Size())
        return Fail("the colour table runs past the end of the file");
    if (!Keep(0, pos))
        return false;

    // Sub-blocks from `at` on up to their terminator; where they end.
    const auto subBlocks = [this](std::uint64_t at, std::uint64_t &end, std::uint64_t &payload) {
        // Each block is a count byte and that many bytes, and a count of 0 ends the chain. For 03
        // x x x 00 the payload is 3 and the end lies 5 bytes after the start.
        payload = 0;
        for (;;) {
            unsigned char n = 0;
            if (!m_file.Byte(at, n))
                return Fail("a block runs past the end of the file");
            ++at;
            if (n == 0)
                break;
            at += n;
            payload += n;
        }
        if (at > m_file.Size())
            return Fail("a block runs past the end of the file");
        end = at;
        return true;
    };

    // The last graphic control before the frame is the one that counts; one of the wrong shape
    // also clears an earlier good one.
    std::uint64_t gceAt = kNone, gceEnd = 0;
    for (;;) {
        unsigned char block = 0;
        if (!m_file.Byte(pos, block))
            return Fail("the file ends before its first frame");
        if (block == 0x21) {
            unsigned char label = 0;
            std::uint64_t end = 0, payload = 0;
            // When subBlocks failed, its own reason is kept. When the label could not be read the
            // reason is still empty, because ScanPictureFile clears it before the walk.
            if (!m_file.Byte(pos + 1, label) || !subBlocks(pos + 2, end, payload))
                return Fail(m_reason.empty() ? "an extension runs past the end of the file" : m_reason);
            // The graphic control before the frame (its transparency) is
            // part of the picture; comments and the rest are not. The
            // decoder reads a graphic control as its fixed 8 bytes, whatever
            // its blocks say: one of another shape would make it read the
            // blocks after it as something else than they are, so such a
            // one is left out.
            if (label == 0xF9) {
                // Introducer, label, a count of 4, four bytes of data and the terminator make 8.
                const bool wellFormed = end - pos == 8;
                gceAt = wellFormed ? pos : kNone;
                gceEnd = wellFormed ? end : 0;
            }
            pos = end;
            continue;
        }
        if (block != 0x2C)
            return Fail(block == 0x3B ? "no frame" : "a block of no known kind");
        unsigned char desc[10];
        if (!m_file.Read(pos, desc, sizeof desc))
            return Fail("the frame's descriptor runs past the end of the file");
        const std::uint32_t frameWidth = Le16(desc + 5), frameHeight = Le16(desc + 7);
        std::uint64_t data = pos + 10;
        // A colour table of the frame's own lies between the descriptor and the code size, with
        // its length coded as that of the screen's table.
        if (desc[9] & 0x80)
            data += 3u << ((desc[9] & 7) + 1);
        unsigned char codeSize = 0;
        if (!m_file.Byte(data, codeSize) || codeSize < 2 || codeSize > 11)
            return Fail("the frame's data has no code size");
        std::uint64_t end = 0, payload = 0;
        // This proves that the chain of blocks reaches its terminator within the file and gives
        // the payload for the check below. Where the kept run ends is decided later by stop, not
        // by this end.
        if (!subBlocks(data + 1, end, payload))
            return false;
        // Each side of the size taken from the header is raised on its own and never lowered: 100
        // by 80 with a frame of 60 by 200 becomes 100 by 200.
        m_layout.size.width = std::max<int>(m_layout.size.width, static_cast<int>(frameWidth));
        m_layout.size.height = std::max<int>(m_layout.size.height, static_cast<int>(frameHeight));
        if (frameWidth == 0 || frameHeight == 0)
            return Fail("a frame of no pixels");
        // A cheap test before the codes are worked through: 1000 by 1000 pixels need at least 244
        // bytes.
        if (!Enough(payload, std::uint64_t{frameWidth} * frameHeight / kLzwRatio))
            return false;
        std::uint64_t stop = 0;
        if (!GifFrameDecodes(data, codeSize, std::uint64_t{frameWidth} * frameHeight, stop))
            return false;
        // Must come before the frame is kept, as the runs are read in the order they are added and
        // a graphic control applies to the frame after it.
        if (gceAt != kNone && !Keep(gceAt, gceEnd - gceAt))
            return false;
        // The run covers the descriptor, any colour table, the code size and the blocks up to
        // stop. Since the file is cut off there, the trailer byte 0x3B is added to end the stream
        // properly.
        return Keep(pos, stop - pos) && KeepLiteral("\x3B");
    }
}

// Where the decoder stops reading (`stop`): after the block that holds the
// end code or the code that fills the frame, or after the terminator. It
// takes whatever follows as the next block, so the blocks after that point
// are left out: the rest of the frame's data could read as another frame.
bool Scan::GifFrameDecodes(std::uint64_t data, unsigned codeSize, std::uint64_t pixels, std::uint64_t &stop)
{
    GifLzwCheck check(codeSize, pixels);
    GifLzwCheck::State state = GifLzwCheck::State::Reading;
    // A count byte is at most 255, so every block fits.
    unsigned char block[255];
    std::uint64_t at = data + 1;
    while (state == GifLzwCheck::State::Reading) {
        unsigned char n = 0;
        if (!m_file.Byte(at, n) || !m_file.Read(at + 1, block, n))
            return Fail("a block runs past the end of the file");
        if (n == 0)
            state = check.Finish();
        else
            state = check.Feed(block, n);
        // Also done after the block that ended the reading, so stop lies behind that block and not
        // at its start.
        at += 1 + n;
    }
    stop = at;
    return state == GifLzwCheck::State::Done ? true : Fail("the frame's codes cannot be decoded");
}

// Goes from marker to marker, keeps the segments the decoder needs and totals two figures for the
// last check: the 8x8 blocks of the one frame and the bytes of all scans.
bool Scan::Jpeg()
{
    if (!Keep(0, 2))
        return false;
    std::uint64_t blocks = 0, entropy = 0;
    bool frame = false, arithmetic = false;
    std::uint64_t pos = 2;
    for (;;) {
        unsigned char m[4];
        if (!m_file.Read(pos, m, 2)) {
            // Some files end without their end marker; the decoder finishes
            // the picture as far as its data goes.
            if (pos >= m_file.Size() && frame && entropy > 0)
                break;
            return Fail("a marker is missing");
        }
        if (m[0] != 0xFF) {
            // Stray bytes before a marker are passed over, as the decoder
            // passes over them.
            pos = m_file.Find(pos, 0xFF);
            // At the end of the file the next read fails, and the rule above then decides whether
            // the picture may end without its end marker.
            if (pos == kNone)
                pos = m_file.Size();
            continue;
        }
        const unsigned char marker = m[1];
        // Moving on by one byte makes the second 0xFF the possible start of the marker. The fill
        // byte itself is not kept.
        if (marker == 0xFF) { // fill
            ++pos;
            continue;
        }
        if (marker == 0xD9) {
            if (!Keep(pos, 2))
                return false;
            break;
        }
        // These markers stand alone, with no length after them, so they must be caught before the
        // length is read.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            if (!Keep(pos, 2))
                return false;
            pos += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0x00)
            return Fail("a misplaced marker");
        if (!m_file.Read(pos + 2, m + 2, 2))
            return Fail("a segment runs past the end of the file");
        // The length counts its own two bytes but not the marker, so the smallest valid one is 2
        // and the segment ends at pos + 2 + length.
        const std::uint64_t length = Be16(m + 2);
        if (length < 2 || pos + 2 + length > m_file.Size())
            return Fail("a segment runs past the end of the file");
        // C4, C8 and CC lie in the same range but are no frame headers: they mark Huffman tables,
        // a reserved extension and arithmetic conditioning.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (frame)
                return Fail("a second frame");
            unsigned char f[6];
            // Two bytes of length and six fixed ones: precision, height, width and the number of
            // components. Three bytes for each component follow from pos + 10.
            if (length < 8 || !m_file.Read(pos + 4, f, sizeof f))
                return Fail("a frame header too short");
            const std::uint64_t height = Be16(f + 1), width = Be16(f + 3);
            const unsigned components = f[5];
            if (components == 0 || length < 8 + 3u * components)
                return Fail("a frame of no components");
            std::vector<unsigned char> c(3u * components);
            if (!m_file.Read(pos + 10, c.data(), c.size()))
                return Fail("a frame header too short");
            unsigned hMax = 1, vMax = 1;
            for (unsigned i = 0; i < components; ++i) {
                // The high half of the byte is the horizontal sampling factor, the low half the
                // vertical. Starting from 1 keeps the divisions below from dividing by 0 when
                // every factor is 0.
                hMax = std::max<unsigned>(hMax, c[3 * i + 1] >> 4);
                vMax = std::max<unsigned>(vMax, c[3 * i + 1] & 15);
            }
            for (unsigned i = 0; i < components; ++i) {
                const std::uint64_t h = std::max<unsigned>(1, c[3 * i + 1] >> 4);
                const std::uint64_t v = std::max<unsigned>(1, c[3 * i + 1] & 15);
                const std::uint64_t w = (width * h + hMax - 1) / hMax, hh = (height * v + vMax - 1) / vMax;
                // For 1600 by 1200 with factors 2x2, 1x1 and 1x1 the first component has 200 * 150
                // = 30000 blocks and the others 100 * 75 = 7500 each. The 45000 blocks need at
                // least 5625 bytes when Huffman-coded.
                blocks += ((w + 7) / 8) * ((hh + 7) / 8);
            }
            arithmetic = marker >= 0xC9;
            frame = true;
        }
        // APP0 and APP14 are not in this set, since decoders take from them how the colours are
        // stored.
        const bool dropped = (marker >= 0xE1 && marker <= 0xED) || marker == 0xEF || marker == 0xFE;
        if (!dropped && !Keep(pos, 2 + length))
            return false;
        pos += 2 + length;
        if (marker != 0xDA)
            continue;
        if (!frame)
            return Fail("a scan before the frame");
        // The scan's data runs to the next marker that is not a stuffed
        // byte or a restart.
        std::uint64_t at = pos;
        // Stuffed bytes and restarts are stepped over as a pair. After FF FF only one byte is,
        // because the second may begin a real marker. The search ends on that marker, which the
        // outer loop then reads, or at the end of the file.
        for (;;) {
            const std::uint64_t ff = m_file.Find(at, 0xFF);
            unsigned char next = 0;
            if (ff == kNone || !m_file.Byte(ff + 1, next)) {
                at = m_file.Size();
                break;
            }
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at = ff + 2;
                continue;
            }
            if (next == 0xFF) {
                at = ff + 1;
                continue;
            }
            at = ff;
            break;
        }
        // Added up over every scan, as a progressive picture spreads its data over several.
        // Stuffed bytes and restarts are counted too.
        entropy += at - pos;
        if (!Keep(pos, at - pos))
            return false;
        pos = at;
    }
    if (!frame || entropy == 0)
        return Fail("no frame or no scan");
    return Enough(entropy, arithmetic ? blocks / kArithmeticBlocksPerByte : blocks / 8);
}

// Two header shapes are read into the same variables, then kind, palette and pixel data are
// checked. Nothing is left out of the kept file, so the pixel offset in its header still holds.
bool Scan::Bmp()
{
    unsigned char h[54] = {};
    if (!m_file.Read(0, h, 18))
        return Fail("no bitmap header");
    const std::uint64_t dataAt = Le32(h + 10);
    const std::uint32_t dib = Le32(h + 14);
    std::uint64_t width = 0, height = 0;
    unsigned bpp = 0, compression = 0;
    std::uint64_t colours = 0;
    // The 12-byte header has 16-bit sides and no compression field, so compression stays 0 and the
    // palette count is worked out from the depth.
    if (dib == 12) {
        if (!m_file.Read(0, h, 26))
            return Fail("no bitmap header");
        width = Le16(h + 18);
        height = Le16(h + 20);
        bpp = Le16(h + 24);
    } else if (dib >= 40) {
        if (!m_file.Read(0, h, 54))
            return Fail("no bitmap header");
        // Sides are signed, and a negative height means rows stored from the top. Widening to 64
        // bits before abs matters for -2^31, whose positive value does not fit in 32 bits.
        width =
            static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(Le32(h + 18)))));
        height =
            static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(Le32(h + 22)))));
        bpp = Le16(h + 28);
        compression = Le32(h + 30);
        colours = Le32(h + 46);
    } else {
        return Fail("a bitmap header of no known size");
    }
    if (width > kMaxScannedSide || height > kMaxScannedSide)
        return Fail("sides beyond what is read");
    if (width == 0 || height == 0)
        return Fail("a bitmap of no pixels");
    const bool rle = compression == 1 || compression == 2;
    // Run-length coding goes with one depth each, 8 bits for type 1 and 4 bits for type 2. Bit
    // masks (3 and 6) go with 16 or 32 bits.
    if ((bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) ||
        !(compression == 0 || (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4) ||
          ((compression == 3 || compression == 6) && (bpp == 16 || bpp == 32))))
        return Fail("a bitmap of no known kind");
    if (bpp <= 8) {
        // A count of 0 stands for the full palette, so 4 bits give 16 colours.
        if (colours == 0)
            colours = std::uint64_t{1} << bpp;
        if (colours > 256)
            return Fail("a palette of more than 256 colours");
        if (14 + dib + colours * (dib == 12 ? 3 : 4) > m_file.Size())
            return Fail("the palette runs past the end of the file");
    }
    // Refusing equality as well leaves at least one byte of pixels, and the subtraction below
    // cannot wrap.
    if (dataAt >= m_file.Size())
        return Fail("the pixels lie past the end of the file");
    const std::uint64_t have = m_file.Size() - dataAt;
    if (rle)
        return Enough(have, width * height / kRlePixelsPerByte) && Keep(0, m_file.Size());
    // Rows are padded to four bytes; the last row's padding may be missing.
    const std::uint64_t stride = (width * bpp + 31) / 32 * 4;
    // Five pixels of 24 bits take 15 bytes in a row padded to 16, so three rows need 16 * 2 + 15 =
    // 47 bytes.
    return Enough(have, stride * (height - 1) + (width * bpp + 7) / 8) && Keep(0, m_file.Size());
}

// Reads the first directory in one pass, since tags may refer to data anywhere, and only then
// follows the strip or tile tables. The file is kept whole because TIFF offsets count from its
// start, and leaving a part out would shift what they point to.
bool Scan::Tiff(bool little)
{
    const auto u16 = [little](const unsigned char *p) { return little ? Le16(p) : Be16(p); };
    const auto u32 = [little](const unsigned char *p) { return little ? Le32(p) : Be32(p); };
    unsigned char b[12];
    if (!m_file.Read(4, b, 4))
        return Fail("no directory");
    const std::uint64_t ifd = u32(b);
    // The first 8 bytes are the file's own header, so no directory can begin inside them.
    if (ifd < 8 || !m_file.Read(ifd, b, 2))
        return Fail("the directory lies past the end of the file");
    const std::uint64_t entries = u16(b);
    if (entries == 0 || entries > 4096 || ifd + 2 + 12 * entries > m_file.Size())
        return Fail("a directory of no known size");

    // Describes a table where it lies in the file: number of entries, position and bytes per
    // entry. The entries are read one at a time later, so a long table takes no memory here.
    struct Array {
        std::uint64_t count = 0, at = 0;
        unsigned size = 0;
    };
    Array offsets, byteCounts;
    // Samples, bits and compression begin at 1, the values TIFF gives them when their tags are
    // absent.
    std::uint64_t width = 0, height = 0, samples = 1, bits = 1, compression = 1, tagBytes = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + 2 + 12 * i;
        if (!m_file.Read(entry, b, 12))
            return Fail("a directory entry runs past the end of the file");
        const unsigned tag = u16(b), type = u16(b + 2);
        const std::uint64_t count = u32(b + 4);
        unsigned size = 0;
        switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            size = 1;
            break;
        case 3:
        case 8:
            size = 2;
            break;
        case 4:
        case 9:
        case 11:
        case 13:
            size = 4;
            break;
        case 5:
        case 10:
        case 12:
        case 16:
        case 17:
        case 18:
            size = 8;
            break;
        default:
            continue; // a type the decoder skips
        }
        const std::uint64_t bytes = count * size;
        // Data of up to 4 bytes sits in the entry itself, otherwise the entry holds its offset.
        // Two 16-bit values fit; three take 6 bytes and lie elsewhere.
        const std::uint64_t at = bytes <= 4 ? entry + 8 : u32(b + 8);
        if (at > m_file.Size() || bytes > m_file.Size() - at)
            return Fail("a tag's data runs past the end of the file");
        // A 16-bit value fills the first two bytes of the field. In a big-endian file 8 is stored
        // as 00 08 00 00, which read as 32 bits would be 524288.
        const std::uint64_t value = size == 2 ? u16(b + 8) : u32(b + 8);
        const bool array = tag == 273 || tag == 279 || tag == 324 || tag == 325;
        if (array) {
            if (count > kMaxTiffStrips || (size != 2 && size != 4))
                return Fail("more strips than " + std::to_string(kMaxTiffStrips));
            // Tags 273 and 279 describe strips, 324 and 325 tiles; both kinds share the same two
            // tables, and a later tag replaces an earlier one.
            Array &a = (tag == 273 || tag == 324) ? offsets : byteCounts;
            a = {count, at, size};
        } else if (bytes > 4) {
            // Only data outside the entries adds up here. The strip and tile tables are left out,
            // as their entry count has its own limit.
            tagBytes += bytes;
            if (tagBytes > kMaxTiffTagBytes)
                return Fail("tag data larger than " + std::to_string(kMaxTiffTagBytes) + " bytes");
        }
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
        else if (tag == 258) {
            // One value per sample; the first stands for all.
            unsigned char first[2];
            // Three samples of 8 bits take 6 bytes, so the first must be fetched from its offset.
            // A failed read gives 0, which is refused after the loop.
            bits = bytes <= 4 ? value : (m_file.Read(at, first, 2) ? u16(first) : 0);
        } else if (tag == 259)
            compression = value;
        else if (tag == 277)
            samples = value;
    }
    if (offsets.count == 0 || offsets.count != byteCounts.count)
        return Fail("no strips, or their offsets and lengths do not pair");
    if (bits == 0 || bits > 64 || samples == 0 || samples > 16)
        return Fail("samples of no known kind");
    if (width > kMaxScannedSide || height > kMaxScannedSide)
        return Fail("sides beyond what is read");

    std::uint64_t data = 0;
    // One entry of each table at a time; the sizes are 2 or 4, as checked when the tags were read.
    std::vector<unsigned char> o(offsets.size), n(byteCounts.size);
    for (std::uint64_t i = 0; i < offsets.count; ++i) {
        if (!m_file.Read(offsets.at + i * offsets.size, o.data(), o.size()) ||
            !m_file.Read(byteCounts.at + i * byteCounts.size, n.data(), n.size()))
            return Fail("a strip table runs past the end of the file");
        const std::uint64_t start = offsets.size == 2 ? u16(o.data()) : u32(o.data());
        const std::uint64_t length = byteCounts.size == 2 ? u16(n.data()) : u32(n.data());
        if (start > m_file.Size() || length > m_file.Size() - start)
            return Fail("a strip runs past the end of the file");
        data += length;
    }
    // The limits above keep this product within 2^58. For 1000 by 1000 pixels of three 8-bit
    // samples it is 3,000,000 bytes: uncompressed data must have them all, PackBits at least
    // 46875, LZW 732 and deflate 2727.
    const std::uint64_t raw = width * height * samples * bits / 8;
    switch (compression) {
    case 1:
        return Enough(data, raw) && Keep(0, m_file.Size());
    case 32773:
        return Enough(data, raw / kPackBitsRatio) && Keep(0, m_file.Size());
    case 5:
        return Enough(data, raw / kLzwRatio) && Keep(0, m_file.Size());
    case 8:
    case 32946:
        return Enough(data, raw / kDeflateRatio) && Keep(0, m_file.Size());
    // Fax coding spends at least a bit on every row.
    case 2:
    case 3:
    case 4:
        // A page of 2200 rows needs at least 275 bytes.
        return Enough(data, height / 8) && Keep(0, m_file.Size());
    // A bit at least for every 8x8 block.
    case 7:
        // One bit for 64 pixels makes 512 pixels to a byte, so 1000 by 1000 pixels need at least
        // 1953 bytes.
        return Enough(data, width * height / 512) && Keep(0, m_file.Size());
    default:
        return Fail("compression " + std::to_string(compression) + " is not read");
    }
}

} // namespace

// The length of the stream the decoder is given, literals included, which for a GIF counts the
// added trailer.
std::uint64_t PictureLayout::Bytes() const
{
    std::uint64_t total = 0;
    for (const PictureSegment &s : segments)
        total += s.Length();
    return total;
}

// The reason is emptied first and set only on failure, so it is empty whenever a layout is
// returned. The header's format chooses the walk, whatever the file's extension says.
std::optional<PictureLayout> ScanPictureFile(const std::string &path, std::string &reason)
{
    reason.clear();
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    if (!header) {
        reason = "no picture of the accepted kinds";
        return std::nullopt;
    }
    FileWindow file(path);
    if (!file.Ok()) {
        reason = "the file cannot be read";
        return std::nullopt;
    }
    PictureLayout layout;
    layout.format = header->format;
    layout.size = header->size;
    Scan scan(file, layout, reason);
    unsigned char order[2] = {};
    file.Read(0, order, 2);
    bool ok = false;
    switch (header->format) {
    case PictureFormat::Png:
        ok = scan.Png();
        break;
    case PictureFormat::Gif:
        ok = scan.Gif();
        break;
    case PictureFormat::Jpeg:
        ok = scan.Jpeg();
        break;
    case PictureFormat::Bmp:
        ok = scan.Bmp();
        break;
    case PictureFormat::Tiff:
        ok = scan.Tiff(order[0] == 'I');
        break;
    }
    // The runs gathered before the failure are dropped with the local layout, so no caller sees a
    // partial one.
    if (!ok)
        return std::nullopt;
    return layout;
}
