#include "mms_picture.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Be16(int v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string Be32(uint32_t v) { return Be16(int(v >> 16)) + Be16(int(v & 0xFFFF)); }
std::string Le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16)); }

std::string PngHeader(uint32_t w, uint32_t h)
{
    return std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string(5, '\0');
}

std::string JpegHeader(int w, int h)
{
    // An APP1 segment before the frame header, as cameras write them.
    std::string app1 = "\xFF\xE1" + Be16(2 + 100) + std::string(100, 'x');
    std::string sof = "\xFF\xC2" + Be16(11) + std::string(1, 8) + Be16(h) + Be16(w) + std::string(1, 1) +
                      std::string(3, '\0');
    return "\xFF\xD8" + app1 + std::string("\xFF\xFF", 2) + sof + "\xFF\xDA";
}

std::string BmpHeader(int32_t w, int32_t h)
{
    return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(uint32_t(w)) + Le32(uint32_t(h)) + Le16(1) +
           Le16(24) + std::string(24, '\0');
}

std::string TiffHeader(bool little, int w, int h)
{
    auto u16 = little ? Le16 : Be16;
    auto u32 = little ? Le32 : Be32;
    std::string entries = u16(2) + u16(256) + u16(3) + u32(1) + u16(w) + u16(0) + u16(257) + u16(4) + u32(1) +
                          u32(uint32_t(h));
    return (little ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + u32(8) + entries + u32(0);
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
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
    EXPECT_FALSE(ReadPictureHeader((folder.Path() / "missing").string()));
}

TEST(MmsPicture, ScaledSize)
{
    struct Case {
        PictureSize source;
        PictureSize expected;
    };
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
                return std::string(q <= c.fitsUpTo ? 1000 : 400000, 'j');
            },
            0, 100);
        EXPECT_EQ(fitted.quality, c.quality);
        EXPECT_EQ(encoded, c.encoded);
        if (c.quality >= 0) {
            EXPECT_LE(fitted.bytes.size(), kMmsMaxFileBytes);
        }
    }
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
    EXPECT_FALSE(FreePictureName(dir, "20261213074000", 1));
    EXPECT_EQ(FreePictureName(dir, "20261213074000", -1), dir + "/20261213074000_02.jpg");

    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {{"a.JPG", true}, {"b.jpeg", true}, {"c.Tiff", true}, {"d.gif", true},
                          {"e.webp", false}, {"noext", false}, {"f.png.txt", false}};
    for (const Case& c : cases) EXPECT_EQ(IsAcceptedPictureExtension(c.name), c.accepted) << c.name;
    EXPECT_EQ(PictureFileName("/home/u/사진/a.png"), "a.png");
}

// A codec whose JPEG shrinks with the quality: bytesPerQuality * q + base.
class FakeCodec : public IMmsPictureCodec {
public:
    bool Load(const std::string&) override
    {
        ++loads;
        if (!loadOk) return false;
        size = decodedSize;
        return true;
    }
    PictureSize Size() const override { return size; }
    void Scale(PictureSize to) override
    {
        scaledTo = to;
        size = to;
    }
    std::optional<std::string> EncodeJpeg(int quality) override
    {
        return std::string(size_t(base + bytesPerQuality * quality), 'j');
    }

    PictureSize decodedSize{3000, 2000};
    PictureSize size;
    std::optional<PictureSize> scaledTo;
    bool loadOk = true;
    int loads = 0;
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
    const Case cases[] = {
        {"over 100 MB", PngHeader(100, 100), kMmsMaxSourceBytes + 1, MmsPrepareError::FileTooLarge},
        {"side of 32768", PngHeader(32768, 10), 0, MmsPrepareError::ResolutionTooLarge},
        {"too many pixels", PngHeader(20000, 20000), 0, MmsPrepareError::ResolutionTooLarge},
        {"not a picture", "plain text pretending to be a png", 0, MmsPrepareError::WriteFailed},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = folder.Path() / "source.png";
        WriteFile(source, c.header);
        if (c.fileBytes) fs::resize_file(source, c.fileBytes);
        FakeCodec codec;
        MmsPicturePreparer preparer(codec, (folder.Path() / "MMS").string());
        const MmsPrepareResult result = preparer.Prepare(source.string());
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.preparedPath.empty());
        EXPECT_EQ(codec.loads, 0) << "the decoder never saw the file";
        EXPECT_NE(MmsPrepareErrorText(result, "source.png").find("'source.png'"), std::string::npos);
    }
    FakeCodec codec;
    MmsPicturePreparer preparer(codec, (folder.Path() / "MMS").string());
    EXPECT_EQ(preparer.Prepare((folder.Path() / "missing.png").string()).error, MmsPrepareError::SizeUnreadable);
}

TEST(MmsPicture, PreparationScalesAndFits)
{
    TempFolder folder;
    const fs::path source = folder.Path() / "photo.png";
    WriteFile(source, PngHeader(3000, 2000));
    const std::string mms = (folder.Path() / "HV Halvick" / "MMS").string();
    const auto fixedNow = [] { return std::chrono::system_clock::from_time_t(1800000000); };

    FakeCodec codec;
    MmsPicturePreparer preparer(codec, mms, nullptr, fixedNow);
    const MmsPrepareResult first = preparer.Prepare(source.string());
    ASSERT_EQ(first.error, MmsPrepareError::None);
    ASSERT_TRUE(codec.scaledTo);
    EXPECT_EQ(codec.scaledTo->height, 992);
    EXPECT_EQ(first.quality, 76);  // 1000 + 4000 * 76 <= 307200 < 1000 + 4000 * 77
    EXPECT_EQ(fs::file_size(first.preparedPath), 1000u + 4000u * 76u);
    EXPECT_EQ(first.preparedPath, mms + "/" + MmsTimeStamp(fixedNow()) + "_00.jpg");
    EXPECT_FALSE(fs::exists(first.preparedPath + ".part"));

    // A small picture is still encoded again, at 99, under the next free name.
    codec.decodedSize = {640, 480};
    codec.bytesPerQuality = 10;
    codec.scaledTo.reset();
    const MmsPrepareResult second = preparer.Prepare(source.string());
    ASSERT_EQ(second.error, MmsPrepareError::None);
    EXPECT_FALSE(codec.scaledTo);
    EXPECT_EQ(second.quality, 99);
    EXPECT_EQ(second.preparedPath, mms + "/" + MmsTimeStamp(fixedNow()) + "_01.jpg");

    codec.base = kMmsMaxFileBytes + 1;
    EXPECT_EQ(preparer.Prepare(source.string()).error, MmsPrepareError::FitFailed);
    codec.loadOk = false;
    const MmsPrepareResult broken = preparer.Prepare(source.string());
    EXPECT_EQ(broken.error, MmsPrepareError::WriteFailed);
    EXPECT_NE(MmsPrepareErrorText(broken, "photo.png").find("에러코드: 1"), std::string::npos);
}

}  // namespace
