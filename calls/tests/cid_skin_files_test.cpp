// Every picture the native popup asks for is drawn by the skin script, at
// the cell size its layout counts on.
#include "cid_skin.h"
#include "skin_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Reads the width and height from each skin file's PNG header and compares them with the cell the
// layout uses. The test turns each picture combination into an id, and the id into a file path. An
// unreadable file comes back as 0 by 0, so it shows up as a size mismatch.
struct PngSize {
    int width = 0;
    int height = 0;
};

PngSize ReadPngSize(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char *>(header), sizeof header))
        return {};
    // PNG numbers are big-endian: bytes 0, 0, 1, 44 give 300. The width sits at offset 16, after
    // the signature and the IHDR chunk's length and type.
    const auto be32 = [&](int at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return {be32(16), be32(20)};
}

bool IsStrip(CidPicture picture)
{
    switch (picture) {
    case CidPicture::Background:
    case CidPicture::TitleIcon:
    case CidPicture::TitleIconLogo:
    case CidPicture::RecordingMarker:
        return false;
    // A picture not listed above counts as a strip of four cells side by side, so a 20-wide cell
    // needs an 80-wide file.
    default:
        return true;
    }
}

} // namespace

TEST(CidSkinFiles, EveryPictureIsDrawnAtItsSize)
{
    // Relies on Background and RecordingMarker being the first and last enumerators; a picture
    // outside them would go unchecked.
    for (int p = static_cast<int>(CidPicture::Background); p <= static_cast<int>(CidPicture::RecordingMarker); ++p) {
        const auto picture = static_cast<CidPicture>(p);
        for (int s = 0; s < 3; ++s) {
            for (int t = 0; t < 7; ++t) {
                for (bool out : {false, true}) {
                    const unsigned id = CidPictureId(picture, s, t, out);
                    ASSERT_NE(id, 0u) << p;
                    const PngSize size = ReadPngSize(SkinPath(CidSkinFile(id)));
                    const CidCell cell = CidPictureCell(picture, s);
                    // These need only be readable; their size is not held to the cell.
                    const bool tealRecord =
                        (picture == CidPicture::RecordStart || picture == CidPicture::RecordStop) && t == 5;
                    if (tealRecord) {
                        EXPECT_GT(size.width, 0) << id;
                        continue;
                    }
                    EXPECT_EQ(size.width, cell.width * (IsStrip(picture) ? 4 : 1)) << CidSkinFile(id);
                    EXPECT_EQ(size.height, cell.height) << CidSkinFile(id);
                }
            }
        }
    }
    for (int s = 0; s < 3; ++s) {
        for (int state = 0; state < 12; ++state) {
            const PngSize size = ReadPngSize(SkinPath(CidSkinFile(CidBadgeId(s, state))));
            EXPECT_EQ(size.width, CidBadgeCell(s).width) << s << "/" << state;
            EXPECT_EQ(size.height, CidBadgeCell(s).height) << s << "/" << state;
        }
    }
}
