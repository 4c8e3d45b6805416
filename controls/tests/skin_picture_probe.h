// Whether the screen shows a skin picture where a window placed it.
#pragma once

#include "EventPump.h"
#include "ScreenCapture.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <chrono>
#include <span>
#include <string_view>

// Of the first face's pixels (the magenta key and any mask colour excepted), the share the
// screen shows unchanged with the face's top-left corner at that point.
inline double SkinPictureShare(const wxPoint &screenAt, std::string_view name)
{
    const SkinInfo *skin = FindSkin(name);
    if (!skin)
        return 0;
    const wxImage face =
        LoadSkinBitmap(name).ConvertToImage().GetSubImage(wxRect(0, 0, skin->cellWidth, skin->cellHeight));
    const wxImage shown = CaptureScreen(wxRect(screenAt, face.GetSize()));
    int total = 0, same = 0;
    for (int y = 0; y < face.GetHeight(); ++y)
        for (int x = 0; x < face.GetWidth(); ++x) {
            const wxColour want(face.GetRed(x, y), face.GetGreen(x, y), face.GetBlue(x, y));
            if (want == wxColour(255, 0, 255) ||
                (face.HasMask() && want == wxColour(face.GetMaskRed(), face.GetMaskGreen(), face.GetMaskBlue())))
                continue;
            ++total;
            same += ImagePixel(shown, x, y) == want ? 1 : 0;
        }
    return total ? static_cast<double>(same) / total : 0;
}

// The same for a picture known by its number.
inline double SkinPictureShare(const wxPoint &screenAt, unsigned id)
{
    const SkinInfo *skin = FindSkin(id);
    return skin ? SkinPictureShare(screenAt, std::string_view(skin->name)) : 0;
}

// Expects the screen to come to show the picture unchanged, pixel for pixel,
// inside each of the rectangles (in the picture's coordinates), with the
// picture's top-left corner at that screen point: the places of a window
// where no control stands over its body picture. One failure per rectangle
// that still differs when the wait ends.
inline void ExpectScreenShowsPicture(const wxPoint &screenAt, const wxImage &picture, std::span<const wxRect> rects,
                                     std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    for (const wxRect &rect : rects) {
        int nDiffer = -1;
        const bool same = ::PumpUntil(
            [&] {
                const wxImage shown = CaptureScreen(wxRect(screenAt + rect.GetPosition(), rect.GetSize()));
                if (!shown.IsOk())
                    return false;
                nDiffer = 0;
                for (int y = 0; y < rect.height; ++y)
                    for (int x = 0; x < rect.width; ++x)
                        nDiffer += ImagePixel(shown, x, y) != ImagePixel(picture, rect.x + x, rect.y + y);
                return nDiffer == 0;
            },
            limit);
        EXPECT_TRUE(same) << nDiffer << " pixels differ from the picture in " << rect.x << "," << rect.y << " "
                          << rect.width << "x" << rect.height;
    }
}
