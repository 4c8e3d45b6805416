// Whether the screen shows a skin picture where a window placed it.
#pragma once

#include "EventPump.h"
#include "ScreenCapture.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// Where inside the screen area the image shows unchanged, its magenta
// and mask pixels excepted: the screen point of its top-left corner, the first found
// row by row; none when it shows nowhere there (or shows only magenta). For
// pictures a window puts where only the toolkit knows: a menu's entries, a
// tree's rows.
inline std::optional<wxPoint> FindImageOnScreen(const wxRect &area, const wxImage &face)
{
    struct Pixel {
        int x, y;
        unsigned char r, g, b;
    };
    std::vector<Pixel> pixels;
    for (int y = 0; y < face.GetHeight(); ++y)
        for (int x = 0; x < face.GetWidth(); ++x) {
            const unsigned char r = face.GetRed(x, y), g = face.GetGreen(x, y), b = face.GetBlue(x, y);
            const bool masked = face.HasMask() && r == face.GetMaskRed() && g == face.GetMaskGreen() &&
                                b == face.GetMaskBlue();
            if (!(r == 255 && g == 0 && b == 255) && !masked)
                pixels.push_back({x, y, r, g, b});
        }
    const wxImage shown = CaptureScreen(area);
    if (pixels.empty() || !shown.IsOk())
        return std::nullopt;
    const int width = shown.GetWidth();
    const unsigned char *data = shown.GetData();
    for (int top = 0; top + face.GetHeight() <= shown.GetHeight(); ++top)
        for (int left = 0; left + face.GetWidth() <= width; ++left) {
            bool same = true;
            for (const Pixel &p : pixels) {
                const unsigned char *at = data + 3 * ((top + p.y) * width + left + p.x);
                if (at[0] != p.r || at[1] != p.g || at[2] != p.b) {
                    same = false;
                    break;
                }
            }
            if (same)
                return area.GetPosition() + wxPoint(left, top);
        }
    return std::nullopt;
}

// The same for a skin picture's first face, known by its number.
inline std::optional<wxPoint> FindSkinPictureOnScreen(const wxRect &area, unsigned id)
{
    const SkinInfo *skin = FindSkin(id);
    if (!skin)
        return std::nullopt;
    const wxBitmap bitmap = LoadSkinBitmap(id);
    if (!bitmap.IsOk())
        return std::nullopt;
    return FindImageOnScreen(area, bitmap.ConvertToImage().GetSubImage(wxRect(0, 0, skin->cellWidth, skin->cellHeight)));
}

// Expects the screen to come to show the picture unchanged, pixel for pixel,
// inside each of the rectangles (in the picture's coordinates), with the
// picture's top-left corner at that screen point: the places of a window
// where no control stands over its body picture. One failure per rectangle
// that still differs when the wait ends. A window to keep in front is raised
// before each look: on a display without a window manager, a window shown
// meanwhile (a notice of the login's end) would stay over it.
inline void ExpectScreenShowsPicture(const wxPoint &screenAt, const wxImage &picture, std::span<const wxRect> rects,
                                     std::chrono::milliseconds limit = std::chrono::seconds(20),
                                     wxWindow *keepInFront = nullptr)
{
    for (const wxRect &rect : rects) {
        int nDiffer = -1;
        const bool same = ::PumpUntil(
            [&] {
                if (keepInFront != nullptr)
                    keepInFront->Raise();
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
