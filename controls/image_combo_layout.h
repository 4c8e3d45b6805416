// Where an image combo box item's text and image go, without wx.
#pragma once

#include "flat_header_model.h"

inline constexpr HeaderRgb kComboBackground{255, 255, 255};
inline constexpr HeaderRgb kComboSelectedBackground{220, 230, 245};

struct ImageComboPlaces {
    HeaderRect textRect;
    int imageX = 0;
    int imageY = 0;
};
// The item rectangle and the size of the list's images: the text runs from
// x = 3 up to 6 + image width short of the right edge; the image sits 3
// pixels from the right edge, centred vertically.
ImageComboPlaces PlaceImageComboItem(const HeaderRect &item, int imageWidth, int imageHeight);

// Whether the item with this data value has an image among `imageCount`.
bool ImageComboHasImage(long dataValue, int imageCount);
