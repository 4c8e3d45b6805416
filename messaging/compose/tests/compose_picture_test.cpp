#include "WxMmsPictureCodec.h"
#include "mms_picture.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// A photo-like picture: gradients with grain, which JPEG cannot squeeze to
// 300 KB at the top qualities.
wxImage GeneratedPhoto(int width, int height)
{
    wxImage image(width, height);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-40, 40);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = rgb + 3 * (size_t(y) * width + x);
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

    WxMmsPictureCodec codec;
    MmsPicturePreparer preparer(codec, (folder.Path() / "MMS").string());
    const MmsPrepareResult result = preparer.Prepare(source);
    ASSERT_EQ(result.error, MmsPrepareError::None);
    EXPECT_LE(fs::file_size(result.preparedPath), kMmsMaxFileBytes);

    wxImage prepared(wxString::FromUTF8(result.preparedPath), wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(prepared.IsOk());
    EXPECT_GE(prepared.GetWidth(), 1487);
    EXPECT_LE(prepared.GetWidth(), 1488);
    EXPECT_EQ(prepared.GetHeight(), 992);

    // The highest quality that fits: one step up no longer fits.
    ASSERT_GE(result.quality, 0);
    ASSERT_LT(result.quality, 99);
    const std::optional<std::string> above = codec.EncodeJpeg(result.quality + 1);
    ASSERT_TRUE(above);
    EXPECT_GT(above->size(), kMmsMaxFileBytes);
}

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
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = (folder.Path() / c.file).string();
        wxImage picture = GeneratedPhoto(320, 240);
        ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(source), c.type));
        WxMmsPictureCodec codec;
        MmsPicturePreparer preparer(codec, (folder.Path() / "MMS").string());
        const MmsPrepareResult result = preparer.Prepare(source);
        ASSERT_EQ(result.error, MmsPrepareError::None);
        EXPECT_EQ(result.quality, 99);
        EXPECT_EQ(wxImage(wxString::FromUTF8(result.preparedPath)).GetSize(), wxSize(320, 240));
    }
}

}  // namespace
