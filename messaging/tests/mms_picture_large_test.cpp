// Pictures at the sizes a user may attach (up to 32767 on a side), each
// prepared in bounded memory: decoded straight at the size it is sent at,
// never whole at its own.
#include "jpeg_picture_reader.h"
#include "costly_test_pictures.h"
#include "large_test_pictures.h"
#include "mms_picture.h"
#include "mms_picture_codec.h"
#include "mms_picture_scan.h"
#include "picture_input.h"

#include "PeakMemory.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace large_pictures;

namespace {

// What preparing any of these may add to the process's peak: the target's
// sums and pixels (about 25 MB at 1488 x 1424) and the encoder's output.
constexpr long kMaxGrowthKb = 64 * 1024;

// The peak from what the process holds now: memory that writing the
// picture freed goes back first, else its reuse would hide growth.
long PeakFromNow()
{
    malloc_trim(0);
    return ResetPeakMemory() ? PeakMemoryKb() : -1;
}

struct Case {
    const char *name;
    PictureSize size;
    std::function<bool(const fs::path &, PictureSize)> write;
    bool transparentCorner = false;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class LargePicture : public ::testing::TestWithParam<Case> {};

TEST_P(LargePicture, IsPreparedInBoundedMemoryWithItsColours)
{
    const Case &c = GetParam();
    TempFolder folder;
    const fs::path source = folder.Path() / "large";
    ASSERT_TRUE(c.write(source, c.size));
    RecordProperty("source_bytes", std::to_string(fs::file_size(source)));
    const std::string mms = (folder.Path() / "MMS").string();

    MmsPictureCodec codec(mms);
    MmsPicturePreparer preparer(codec, mms);
    const long before = PeakFromNow();
    ASSERT_GE(before, 0);
    const MmsPrepareResult result = preparer.Prepare(source.string());
    const long grown = PeakMemoryKb() - before;
    RecordProperty("peak_growth_kb", std::to_string(grown));
    ASSERT_EQ(result.error, MmsPrepareError::None) << MmsPrepareErrorText(result, "large") << "\n" << codec.Failure();
    EXPECT_LT(grown, kMaxGrowthKb) << "kB more at the peak while preparing";

    EXPECT_LE(fs::file_size(result.preparedPath), kMmsMaxFileBytes);
    const std::optional<RgbPicture> prepared = ReadJpeg(result.preparedPath);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->size, ScaledMmsSize(c.size));
    // The middle of each quadrant keeps its colour.
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE("quadrant " + std::to_string(q));
        const int x = prepared->size.width * (q % 2 == 0 ? 1 : 3) / 4;
        const int y = prepared->size.height * (q < 2 ? 1 : 3) / 4;
        const Rgb want = (q == 3 && c.transparentCorner) ? kWhite : kQuadrants[std::size_t(q)];
        const Rgb got = PixelAt(*prepared, x, y);
        EXPECT_NEAR(got.r, want.r, 12);
        EXPECT_NEAR(got.g, want.g, 12);
        EXPECT_NEAR(got.b, want.b, 12);
    }
    // Nothing of the decoder's scratch is left beside the prepared picture.
    int files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(mms))
        ++files;
    EXPECT_EQ(files, 1);
}

const auto jpeg = [](bool progressive) {
    return [progressive](const fs::path &p, PictureSize s) { return WriteJpeg(p, s.width, s.height, progressive); };
};
const auto png = [](bool interlaced, bool transparent) {
    return [=](const fs::path &p, PictureSize s) { return WritePng(p, s.width, s.height, interlaced, transparent); };
};
const auto tiff = [](TiffKind kind) {
    return [kind](const fs::path &p, PictureSize s) { return WriteTiff(p, s.width, s.height, kind); };
};

INSTANTIATE_TEST_SUITE_P(
    MmsPicture, LargePicture,
    ::testing::Values(Case{"Jpeg12000x9000", {12000, 9000}, jpeg(false)},
                      // Several scans: the coefficients wait in the scratch file, only
                      // each block's average where the picture is read at an eighth.
                      Case{"ProgressiveJpeg12000x9000",
                           {12000, 9000},
                           [](const fs::path &p, PictureSize s) { return WriteJpegOfAverages(p, s.width, s.height); }},
                      Case{"ProgressiveJpeg32767x320", {32767, 320}, jpeg(true)},
                      Case{"ProgressiveJpeg2400x1800", {2400, 1800}, jpeg(true)},
                      Case{"Png32767x1000", {32767, 1000}, png(false, false)},
                      Case{"InterlacedPngWithTransparency6000x4000", {6000, 4000}, png(true, true), true},
                      Case{"InterlacedGifWithTransparency12000x9000",
                           {12000, 9000},
                           [](const fs::path &p, PictureSize s) { return WriteGif(p, s.width, s.height, true, true); },
                           true},
                      Case{"RunLengthBmp12000x9000",
                           {12000, 9000},
                           [](const fs::path &p, PictureSize s) { return WriteBmpRunLengths(p, s.width, s.height); }},
                      Case{"TopDownBmp3000x2000",
                           {3000, 2000},
                           [](const fs::path &p, PictureSize s) { return WriteBmp24(p, s.width, s.height, true); }},
                      Case{"TiffInOneStrip10000x7000", {10000, 7000}, tiff(TiffKind::OneStrip)},
                      Case{"TiledTiff8000x8000", {8000, 8000}, tiff(TiffKind::Tiles)},
                      Case{"TiffInPlanes4000x3000", {4000, 3000}, tiff(TiffKind::PlanesInStrips)}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Where the picture is decoded at an eighth, the scratch file keeps two
// bytes a block; else all 64 coefficients.
TEST(MmsPictureLarge, AProgressiveJpegKeepsOnlyWhatItsScaleUses)
{
    struct Scratch {
        const char *name;
        PictureSize size;
        bool averages;
        int eighths;
    };
    const Scratch cases[] = {{"read at an eighth", {12000, 9000}, true, 1},
                             {"read at five eighths", {2400, 1800}, false, 5}};
    TempFolder folder;
    for (const Scratch &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = folder.Path() / "progressive.jpg";
        ASSERT_TRUE(c.averages ? WriteJpegOfAverages(source, c.size.width, c.size.height)
                               : WriteJpeg(source, c.size.width, c.size.height, true));
        std::string reason;
        const std::optional<PictureLayout> layout = ScanPictureFile(source.string(), reason);
        ASSERT_TRUE(layout) << reason;
        PictureInput input(source.string(), *layout);
        JpegPictureReader reader(input, folder.Path().string());
        ASSERT_TRUE(reader.ReadHeader(reason)) << reason;
        RgbPicture picture;
        ASSERT_EQ(reader.Decode(ScaledMmsSize(c.size), picture, reason), MmsDecodeResult::Decoded) << reason;
        EXPECT_EQ(reader.ScaleEighths(), c.eighths);
        // 4:4:4 by hand, 4:2:0 by libjpeg: 3 or 1.5 blocks of 8 x 8 a pixel block.
        const std::uint64_t blocks = std::uint64_t((c.size.width + 7) / 8) * ((c.size.height + 7) / 8);
        if (c.averages)
            EXPECT_EQ(reader.ScratchBytes(), blocks * 3 * 2);
        else
            EXPECT_GE(reader.ScratchBytes(), blocks * 3 / 2 * 128);
    }
}

// Each scan passes over every block again: a picture of more scans than
// any encoder writes is not read.
TEST(MmsPictureLarge, AJpegOfMoreThanAHundredScansIsNotRead)
{
    TempFolder folder;
    const std::string mms = (folder.Path() / "MMS").string();
    for (const int scans : {100, 101}) {
        SCOPED_TRACE(std::to_string(scans) + " scans");
        const fs::path source = folder.Path() / "scans.jpg";
        ASSERT_TRUE(WriteJpegOfAverages(source, 64, 64, scans));
        MmsPictureCodec codec(mms);
        const MmsPrepareResult result = MmsPicturePreparer(codec, mms).Prepare(source.string());
        EXPECT_EQ(result.error, scans <= 100 ? MmsPrepareError::None : MmsPrepareError::WriteFailed);
        EXPECT_EQ(codec.Failure(), scans <= 100 ? "" : "JPEG: more than 100 scans");
    }
}

TEST(MmsPictureLarge, OnlyASideOf32768OrMoreIsRefusedForItsSize)
{
    struct Sides {
        PictureSize size;
        bool refused;
    };
    const Sides cases[] = {{{32768, 10}, true}, {{10, 32768}, true}, {{32767, 32767}, false}, {{20000, 20000}, false}};
    TempFolder folder;
    for (const Sides &c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        const fs::path source = folder.Path() / "big.png";
        // Only the header: a picture within the limits then fails for its
        // missing data, never for its size.
        std::string header = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8);
        for (const int side : {c.size.width, c.size.height})
            header += {char(side >> 24), char(side >> 16), char(side >> 8), char(side)};
        header += std::string{8, 2, 0, 0, 0};
        std::ofstream(source, std::ios::binary) << header;
        const std::string mms = (folder.Path() / "MMS").string();
        MmsPictureCodec codec(mms);
        const MmsPrepareResult result = MmsPicturePreparer(codec, mms).Prepare(source.string());
        if (c.refused) {
            EXPECT_EQ(result.error, MmsPrepareError::ResolutionTooLarge);
            EXPECT_EQ(MmsPrepareErrorText(result, "big.png"),
                      "첨부한 'big.png' 파일의 해상도가\n리사이즈할 수 있는 최대 크기를 벗어났습니다.\n\n"
                      "리사이즈 가능 최대 해상도: 32768x32768");
        } else {
            EXPECT_EQ(result.error, MmsPrepareError::WriteFailed);
        }
    }
}

// Pixels in separate planes are read a strip at a time, tiles a tile at a
// time: a piece of more pixels, or more bytes of samples, than the bounds is
// refused with a box that names them.
TEST(MmsPictureLarge, ATiffPieceOverTheBoundsIsRefusedWithTheBounds)
{
    struct Piece {
        const char *name;
        std::function<bool(const fs::path &)> write;
    };
    const Piece cases[] = {
        {"a strip of 12000000 pixels in each of three planes",
         [](const fs::path &p) { return WriteTiff(p, 4000, 3000, TiffKind::PlanesOneStrip); }},
        // 8386816 pixels, but 64 MB of samples.
        {"a tile of 2896 x 2896 pixels of four 16-bit samples",
         [](const fs::path &p) { return WriteTiffInOneTile(p, 2896); }},
    };
    TempFolder folder;
    for (const Piece &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = folder.Path() / "pieces.tif";
        ASSERT_TRUE(c.write(source));
        const std::string mms = (folder.Path() / "MMS").string();
        MmsPictureCodec codec(mms);
        const long before = PeakFromNow();
        ASSERT_GE(before, 0);
        const MmsPrepareResult result = MmsPicturePreparer(codec, mms).Prepare(source.string());
        EXPECT_LT(PeakMemoryKb() - before, kMaxGrowthKb);
        EXPECT_EQ(result.error, MmsPrepareError::PieceTooLarge);
        EXPECT_EQ(MmsPrepareErrorText(result, "pieces.tif"),
                  "첨부한 'pieces.tif' 파일의 타일 또는 스트립 크기가\n리사이즈할 수 있는 최대 크기를 벗어났습니다.\n\n"
                  "리사이즈 가능 최대 타일/스트립 크기: 8388608픽셀, 32MB");
    }
}

// Pictures made to be costly, within the limits of a source picture: each
// is refused as one that cannot be read before it costs more than the
// plain pictures of its size, or read as the plain ones are.
TEST(MmsPictureLarge, APictureMadeToBeCostlyIsRefusedOrReadAsAPlainOne)
{
    struct Costly {
        const char *name;
        std::function<bool(const fs::path &)> write;
        // What the decoder said when it refused the picture; empty: read.
        const char *failure;
    };
    const Costly cases[] = {
        {"a grey progressive JPEG of 99 scans of end-of-band runs",
         [](const fs::path &p) { return WriteJpegOfEmptyScans(p, 4096, 4096); },
         "JPEG: scans of more than 12 passes over its blocks"},
        // The same scans over a picture of the size it is sent at.
        {"a small grey progressive JPEG of 99 scans",
         [](const fs::path &p) { return WriteJpegOfEmptyScans(p, 1400, 1400); }, ""},
        // Scans that each pass over every block of three colours: twelve are
        // read, thirteen are not.
        {"a JPEG of 12 scans of averages",
         [](const fs::path &p) { return WriteJpegOfAverages(p, 4400, 4400, 12); }, ""},
        {"a JPEG of 13 scans of averages",
         [](const fs::path &p) { return WriteJpegOfAverages(p, 4400, 4400, 13); },
         "JPEG: scans of more than 12 passes over its blocks"},
    };
    TempFolder folder;
    for (const Costly &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = folder.Path() / "costly";
        ASSERT_TRUE(c.write(source));
        const std::string mms = (folder.Path() / "MMS").string();
        MmsPictureCodec codec(mms);
        const MmsPrepareResult result = MmsPicturePreparer(codec, mms).Prepare(source.string());
        EXPECT_EQ(codec.Failure(), c.failure);
        EXPECT_EQ(result.error, *c.failure != 0 ? MmsPrepareError::WriteFailed : MmsPrepareError::None);
    }
}

} // namespace
