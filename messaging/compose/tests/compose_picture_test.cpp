/*
 * Runs picture files through MmsPicturePreparer and checks the JPEG it leaves for attaching. Each
 * test writes its sources into a temporary folder, builds a new codec and preparer on the same MMS
 * subfolder for every picture, calls Prepare, then looks at the error, the quality and the
 * prepared file. Generated gradients supply ordinary pictures, while hand-built byte strings
 * supply metadata and headers that promise far more than the file holds. The last test also
 * measures how far peak memory rises during Prepare.
 */
#include "mms_picture.h"
#include "mms_picture_codec.h"

#include "PeakMemory.h"
#include "TempFolder.h"
#include "test_pictures.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

// A photo-like picture: gradients with grain, which JPEG cannot squeeze to
// 300 KB at the top qualities.
wxImage GeneratedPhoto(int width, int height)
{
    wxImage image(width, height);
    // The fixed seed repeats the same grain on every run, so the file sizes and qualities the
    // tests expect do not drift.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-40, 40);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Widening y to size_t first keeps the offset arithmetic out of int. In a 3000 x 2000
            // picture the last pixel starts at byte 17,999,997.
            unsigned char* p = rgb + 3 * (size_t(y) * width + x);
            // Clamping comes before the cast because grain pushes values out of range at the
            // edges: at x = 0 a grain of -40 would otherwise wrap to 216, a bright speck in the
            // dark end.
            p[0] = static_cast<unsigned char>(std::clamp(x * 255 / width + grain(random), 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(y * 255 / height + grain(random), 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(128 + grain(random), 0, 255));
        }
    return image;
}

TEST(ComposePicture, LargePhotoIsScaledAndFitted)
{
    TempFolder folder;
    const std::string source = (folder.Path() / "photo.png").string();
    ASSERT_TRUE(GeneratedPhoto(3000, 2000).SaveFile(wxString::FromUTF8(source), wxBITMAP_TYPE_PNG));

    const std::string mms = (folder.Path() / "MMS").string();
    MmsPictureCodec codec(mms);
    MmsPicturePreparer preparer(codec, mms);
    const MmsPrepareResult result = preparer.Prepare(source);
    ASSERT_EQ(result.error, MmsPrepareError::None);
    EXPECT_LE(fs::file_size(result.preparedPath), kMmsMaxFileBytes);

    wxImage prepared(wxString::FromUTF8(result.preparedPath), wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(prepared.IsOk());
    // Fitting 2000 rows into 992 gives 3000 * 992 / 2000 = 1488 columns; 1487 is accepted too, for
    // a scale factor that rounds down.
    EXPECT_GE(prepared.GetWidth(), 1487);
    EXPECT_LE(prepared.GetWidth(), 1488);
    EXPECT_EQ(prepared.GetHeight(), 992);

    // The highest quality that fits: one step up no longer fits.
    ASSERT_GE(result.quality, 0);
    // Quality 99 would leave no higher step to try below, so the source has to be hard enough to
    // compress to end under it.
    ASSERT_LT(result.quality, 99);
    // EncodeJpeg takes only a quality and works on the picture the codec still holds from Prepare,
    // so this has to be the same codec, after that call.
    const std::optional<std::string> above = codec.EncodeJpeg(result.quality + 1);
    ASSERT_TRUE(above);
    EXPECT_GT(above->size(), kMmsMaxFileBytes);
}

// A 320 x 240 picture needs neither scaling nor a lower quality, whichever format it comes in: the
// size stays and the quality is 99.
TEST(ComposePicture, SmallPictureEndsAtTheTopQuality)
{
    struct Case {
        const char* name;
        wxBitmapType type;
        const char* file;
    };
    const Case cases[] = {
        {"png", wxBITMAP_TYPE_PNG, "small.png"},
        {"bmp", wxBITMAP_TYPE_BMP, "small.bmp"},
        {"tiff", wxBITMAP_TYPE_TIFF, "small.tif"},
        {"jpeg", wxBITMAP_TYPE_JPEG, "small.jpg"},
        {"gif", wxBITMAP_TYPE_GIF, "small.gif"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = (folder.Path() / c.file).string();
        wxImage picture = GeneratedPhoto(320, 240);
        // A GIF holds at most 256 colours.
        if (c.type == wxBITMAP_TYPE_GIF) {
            wxImage reduced;
            wxPalette* palette = nullptr;
            ASSERT_TRUE(wxQuantize::Quantize(picture, reduced, &palette, 256, nullptr,
                                             wxQUANTIZE_FILL_DESTINATION_IMAGE));
            // SetPalette shares the reference-counted palette data, so the object Quantize
            // allocated can be deleted right after. The caller owns that object.
            reduced.SetPalette(*palette);
            delete palette;
            picture = reduced;
        }
        ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(source), c.type));
        const std::string mms = (folder.Path() / "MMS").string();
        MmsPictureCodec codec(mms);
        MmsPicturePreparer preparer(codec, mms);
        const MmsPrepareResult result = preparer.Prepare(source);
        ASSERT_EQ(result.error, MmsPrepareError::None);
        EXPECT_EQ(result.quality, 99);
        EXPECT_EQ(wxImage(wxString::FromUTF8(result.preparedPath)).GetSize(), wxSize(320, 240));
    }
}

}  // namespace

TEST(ComposePicture, PicturesWithMetadataDecodeAsWithout)
{
    using namespace test_pictures;
    struct Case {
        const char* name;
        wxBitmapType type;
        const char* file;
        // Where the metadata goes in the file wx wrote, and what it is.
        std::function<size_t(const std::string&)> at;
        std::string metadata;
    };
    // A JPEG segment length counts its own two bytes but not the marker, hence 2 + 3000, where
    // 3000 is the 4 letters of "Exif" plus 2996 filler bytes.
    const std::string exif = "\xFF\xE1" + Be16(2 + 3000) + "Exif" + std::string(2996, 'e');
    const std::string comment = "\xFF\xFE" + Be16(2 + 12) + "camera notes";
    // GIF comment data comes in sub-blocks, each led by a length byte of at most 255. Four blocks
    // of 250 follow, then a zero length that ends the comment.
    std::string gifComment = "\x21\xFE";
    for (int i = 0; i < 4; ++i) gifComment += char(250) + std::string(250, 'c');
    // Appending the literal "\0" would add nothing, since it reads as an empty C string.
    gifComment += std::string(1, '\0');
    // Each offset is the first place where metadata may stand: after the 2-byte JPEG start marker;
    // after the 8-byte PNG signature and the 25-byte IHDR chunk; after the 13 header bytes of a
    // GIF and its global colour table. The low three bits of byte 10 give the table size: 7 means
    // 3 << 8 = 768 bytes, so offset 781.
    const Case cases[] = {
        {"jpeg with camera data and a comment", wxBITMAP_TYPE_JPEG, "meta.jpg", [](const std::string&) { return 2; },
         exif + comment},
        {"png with text and a profile", wxBITMAP_TYPE_PNG, "meta.png", [](const std::string&) { return 33; },
         PngChunk("tEXt", std::string("Comment\0hello", 13), 13) + PngChunk("iCCP", std::string(500, 'i'), 500)},
        {"gif with a comment", wxBITMAP_TYPE_GIF, "meta.gif",
         [](const std::string& gif) { return 13 + (3u << ((gif[10] & 7) + 1)); }, gifComment},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = (folder.Path() / c.file).string();
        wxImage picture = GeneratedPhoto(320, 240);
        if (c.type == wxBITMAP_TYPE_GIF) {
            wxImage reduced;
            wxPalette* palette = nullptr;
            ASSERT_TRUE(wxQuantize::Quantize(picture, reduced, &palette, 256, nullptr,
                                             wxQUANTIZE_FILL_DESTINATION_IMAGE));
            reduced.SetPalette(*palette);
            delete palette;
            picture = reduced;
        }
        ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(source), c.type));
        std::string bytes;
        {
            // The inner scope closes the reader before the same path is written again.
            std::ifstream in(source, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        bytes.insert(c.at(bytes), c.metadata);
        WriteProduced(source, [&bytes](const Emit& emit) { emit(bytes); });
        const std::string mms = (folder.Path() / "MMS").string();
        MmsPictureCodec codec(mms);
        MmsPicturePreparer preparer(codec, mms);
        const MmsPrepareResult result = preparer.Prepare(source);
        ASSERT_EQ(result.error, MmsPrepareError::None);
        EXPECT_EQ(result.quality, 99);
        // The centre pixel has a base of 127 in red and green, and grain moves it by at most 40. A
        // tolerance of 48 absorbs the lossy encoding yet still rejects a black or blank result.
        const wxImage prepared(wxString::FromUTF8(result.preparedPath), wxBITMAP_TYPE_JPEG);
        ASSERT_EQ(prepared.GetSize(), wxSize(320, 240));
        // The same picture: a pixel of the gradient comes back near its value.
        EXPECT_NEAR(prepared.GetRed(160, 120), picture.GetRed(160, 120), 48);
        EXPECT_NEAR(prepared.GetGreen(160, 120), picture.GetGreen(160, 120), 48);
    }
}

TEST(ComposePicture, HostilePicturesAreRefusedCheaplyAndAHugeCommentIsLeftOut)
{
    using namespace test_pictures;
    const std::string sig("\x89PNG\r\n\x1A\n", 8);
    const auto chunk = PngChunk;
    const auto ihdr = PngIhdr;
    // Frame header body: 8-bit samples, height before width, then three components of three bytes
    // each. That makes 15 bytes, so the segment length written below is 17.
    const std::string sof = std::string(1, 8) + Be16(3000) + Be16(30000) + std::string{3, 1, 0x22, 0, 2, 0x11, 0, 3,
                                                                                        0x11, 0};
    struct Case {
        const char* name;
        // An empty function means the file comes from one of the two dedicated writers, and
        // attached then picks which: the GIF when true, the PNG when false. A new case without a
        // producer would get one of those two files.
        std::function<void(const Emit&)> produce;
        bool attached;
    };
    const Case cases[] = {
        {"text chunk claiming 2 GB (86 bytes)", nullptr, false},
        {"30000 x 3000 from 100 bytes of data",
         [&](const Emit& emit) {
             // At three bytes a pixel, 30000 x 3000 would take 270 MB decoded, against 100 bytes
             // of image data here.
             emit(sig + ihdr(30000, 3000) + chunk("IDAT", std::string(100, 'x'), 100) + chunk("IEND", "", 0));
         },
         false},
        {"a JPEG frame of 30000 x 3000 with a scan of 10 bytes",
         [&](const Emit& emit) {
             emit("\xFF\xD8" + std::string("\xFF\xC0") + Be16(2 + int(sof.size())) + sof + "\xFF\xDA" + Be16(12) +
                  std::string{3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0} + std::string(10, 'x') + "\xFF\xD9");
         },
         false},
        {"a bitmap of 30000 x 3000 without its pixels",
         [&](const Emit& emit) {
             // The 14-byte file header and the 40-byte info header make 54 bytes, which is also
             // the pixel offset, so the file ends exactly where its pixels should begin.
             emit("BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(30000) + Le32(3000) + Le16(1) + Le16(24) +
                  std::string(24, '\0'));
         },
         false},
        {"a 1 x 1 GIF with a comment of 64 MiB", nullptr, true},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an extension, only the bytes tell the format.
        const fs::path source = folder.Path() / "hostile";
        if (c.produce)
            WriteProduced(source, c.produce);
        else if (c.attached)
            GifWithComment(source, 64u << 20);
        else
            PngWithTextClaiming2Gb(source);
        const std::string mms = (folder.Path() / "MMS").string();
        MmsPictureCodec codec(mms);
        MmsPicturePreparer preparer(codec, mms);
        // The reset follows the writing of the source, so building a 64 MiB comment is not charged
        // to Prepare. Without it, an earlier higher peak would hide the growth.
        ASSERT_TRUE(ResetPeakMemory());
        const long before = PeakMemoryKb();
        const MmsPrepareResult result = preparer.Prepare(source.string());
        const long grown = PeakMemoryKb() - before;
        // The case index comes from the address of c, which works only while the loop takes its
        // cases by reference.
        RecordProperty("peak_growth_kb_" + std::to_string(&c - cases), std::to_string(grown));
        if (c.attached) {
            ASSERT_EQ(result.error, MmsPrepareError::None);
            const wxImage prepared(wxString::FromUTF8(result.preparedPath), wxBITMAP_TYPE_JPEG);
            EXPECT_EQ(prepared.GetSize(), wxSize(1, 1));
            EXPECT_GT(prepared.GetRed(0, 0), 200) << "the picture's one white pixel";
        } else {
            EXPECT_EQ(result.error, MmsPrepareError::WriteFailed);
            // The display name is passed in separately, so the text shows hostile.png although the
            // file on disk is called hostile.
            EXPECT_EQ(MmsPrepareErrorText(result, "hostile.png"),
                      "첨부한 'hostile.png' 파일의 임시 사진 파일 쓰기에 실패하였습니다.\n파일을 확인해 주십시오.\n"
                      "에러코드: 2");
        }
        // The limit of 32 MiB lies under both the 64 MiB comment and the 270 MB of pixels, so
        // holding either in memory fails the case, even when the result is right.
        EXPECT_LT(grown, 32 * 1024) << "kB more at the peak while preparing";
        // All cases write to the same path, so each one starts without the file of the one before.
        fs::remove(source);
    }
}
