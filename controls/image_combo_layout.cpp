/*
 * Places a combo item's text and image: an item from 0 to 100 with a 16 wide image has text 3 to
 * 78, image 81 to 97.
 */
#include "image_combo_layout.h"

ImageComboPlaces PlaceImageComboItem(const HeaderRect &item, int imageWidth, int imageHeight)
{
    ImageComboPlaces p;
    p.textRect = {item.left + 3, item.top, item.right - 6 - imageWidth, item.bottom};
    p.imageX = p.textRect.right + 3;
    p.imageY = item.top + (item.Height() - imageHeight) / 2;
    return p;
}

bool ImageComboHasImage(long dataValue, int imageCount)
{
    return dataValue >= 0 && dataValue < imageCount;
}
