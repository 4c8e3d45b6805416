/*
 * Cuts the skin strip from left to right into AbImage::kCount equal cells, so a picture's number
 * is its index, and keeps the result for all callers.
 */
#include "AddressbookImages.h"

#include "addressbook_labels.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/image.h>

namespace {

constexpr int kH = 16;

std::vector<wxBitmap> CutStrip()
{
    const wxImage strip = LoadSkinBitmap(IDB_ADDRBOOK_TREE_IMAGES).ConvertToImage();
    // A strip too small for every cell is dropped whole, so GetSubImage never gets a rectangle
    // outside the image.
    const bool whole = strip.IsOk() && strip.GetWidth() >= AbImage::kCount * kAddrbookTreeImageWidth &&
                       strip.GetHeight() >= kH;
    std::vector<wxBitmap> all;
    for (int i = 0; i < AbImage::kCount; ++i) {
        if (whole) {
            all.emplace_back(strip.GetSubImage(wxRect(i * kAddrbookTreeImageWidth, 0, kAddrbookTreeImageWidth, kH)));
            continue;
        }
        // A missing skin file leaves the rows without pictures, never
        // without their place.
        wxImage blank(kAddrbookTreeImageWidth, kH);
        // Mask and fill are the same colour, which makes the whole cell transparent.
        blank.SetMaskColour(255, 0, 255);
        blank.SetRGB(wxRect(0, 0, kAddrbookTreeImageWidth, kH), 255, 0, 255);
        all.emplace_back(blank);
    }
    return all;
}

} // namespace

const std::vector<wxBitmap> &AddressbookImages()
{
    static const std::vector<wxBitmap> images = CutStrip();
    return images;
}
