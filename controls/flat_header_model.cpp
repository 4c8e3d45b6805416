/*
 * Works out the header's geometry and column order from plain numbers, keeping no state between
 * calls. Drawing takes an item's narrowed rectangle, from which the content and background places
 * are derived. A drag runs from the hit test through the drop candidate to the new order, with the
 * marker placed from the same drop order. A drop order names a gap between items, not an item: 0
 * lies before the first, and the count lies after the last.
 */
#include "flat_header_model.h"

#include "cp949.h"

#include <algorithm>
#include <cstdlib>

HeaderHit HitTestHeader(const std::vector<int> &widthsInOrder, int x, int y, int height)
{
    if (y < 0 || y >= height)
        return {};
    int left = 0;
    for (size_t i = 0; i < widthsInOrder.size(); ++i) {
        const int right = left + widthsInOrder[i];
        // The divider is tested before the item's body, and the earlier item wins. With widths 100
        // and 50, x from 96 to 104 is the divider of item 0, although 100 to 104 already lie over
        // item 1.
        if (std::abs(x - right) <= kHeaderDividerZone && x >= 0)
            return {static_cast<int>(i), true};
        if (x >= left && x < right)
            return {static_cast<int>(i), false};
        left = right;
    }
    return {};
}

std::string CutHeaderTitle(const std::string &title)
{
    return Cp949Cut(title, kHeaderTitleMax);
}

HeaderItemPlaces PlaceHeaderItem(const HeaderRect &rect, const HeaderItemLook &look, bool hasTitle)
{
    using namespace HeaderFormat;
    HeaderItemPlaces p;
    int left = rect.left;
    int right = rect.right;
    const int centreY = (rect.top + rect.bottom) / 2;
    const bool wantsImage = (look.format & Image) != 0;
    const bool hasBitmap = (look.format & Bitmap) != 0 && look.bitmapWidth > 0;

    // The pieces eat into the free span between left and right, so their order matters. For a
    // left-aligned item from 6 to 94 with a 16 wide image and a 10 wide bitmap, the image goes at
    // 6, the bitmap at 84, and the title gets 28 to 78.
    const auto placeImage = [&]() {
        if (!wantsImage || !look.imageAvailable)
            return;
        p.drawImage = true;
        p.imageX = left;
        p.imageY = centreY - look.imageHeight / 2;
        p.imageDrawWidth = std::min(right - left, look.imageWidth);
        // The full image width is taken off even when less of it is drawn. In a narrow item left
        // can then pass right, and the bitmap and title tests below fail.
        left += look.imageWidth + kHeaderSpacing;
    };
    const auto bitmapFits = [&]() { return hasBitmap && look.bitmapWidth <= right - left; };
    const auto bitmapY = [&]() { return centreY - look.bitmapHeight / 2; };

    switch (look.format & JustifyMask) {
    case Left:
    case Center:
        placeImage();
        // An item that asks for an image the header cannot supply gets neither bitmap nor title in
        // these two alignments; a right-aligned one goes on without the image.
        if (wantsImage && !p.drawImage)
            return p;
        if (bitmapFits()) {
            p.drawBitmap = true;
            p.bitmapX = right - look.bitmapWidth;
            p.bitmapY = bitmapY();
            right -= look.bitmapWidth + kHeaderSpacing;
        }
        break;
    case Right:
        if ((look.format & BitmapOnRight) == 0 && bitmapFits()) {
            p.drawBitmap = true;
            p.bitmapX = left;
            p.bitmapY = bitmapY();
            left += look.bitmapWidth + kHeaderSpacing;
        }
        placeImage();
        if ((look.format & BitmapOnRight) != 0 && bitmapFits()) {
            p.drawBitmap = true;
            p.bitmapX = right - look.bitmapWidth;
            p.bitmapY = bitmapY();
            right -= look.bitmapWidth + kHeaderSpacing;
        }
        p.titleAtRight = true;
        break;
    default:
        return p; // the fourth alignment draws the background only
    }
    if (right - left >= 1 && hasTitle && (look.format & String) != 0) {
        p.drawTitle = true;
        p.titleRect = {left, rect.top, right, rect.bottom};
    }
    return p;
}

HeaderBackgroundPlaces PlaceHeaderBackground(const HeaderRect &narrowed, int leftCapWidth, int rightCapWidth)
{
    HeaderBackgroundPlaces b;
    // Undoes the narrowing, then adds the one-pixel border: 6 to 94 becomes -1 to 101.
    b.outer = {narrowed.left - kHeaderSpacing - 1, narrowed.top - 1, narrowed.right + kHeaderSpacing + 1,
               narrowed.bottom + 1};
    b.leftCapX = b.outer.left;
    b.rightCapX = b.outer.right - rightCapWidth;
    b.middleX = b.outer.left + leftCapWidth;
    // Caps wider together than the item leave a middle of 0, not a negative width.
    b.middleWidth = std::max(b.outer.Width() - leftCapWidth - rightCapWidth, 0);
    return b;
}

bool HeaderDrawsDivider(int position, int count, bool bitmapsLoaded)
{
    return position != count - 1 && !bitmapsLoaded;
}

bool LeftDragRect(int pressX, int pressY, int x, int y, int dragCx, int dragCy)
{
    return std::abs(x - pressX) > dragCx || std::abs(y - pressY) > dragCy;
}

int DropOrderCandidate(int hitPosition, int x, int itemLeft, int itemRight, int draggedOrder)
{
    if (hitPosition < 0)
        return -1;
    int candidate = hitPosition;
    if (x > (itemLeft + itemRight) / 2)
        ++candidate;
    // The gaps on either side of the dragged item would leave it where it is: for order 2 these
    // are 2 and 3.
    if (candidate == draggedOrder || candidate == draggedOrder + 1)
        return -1;
    return candidate;
}

std::vector<int> MoveToDropOrder(const std::vector<int> &orderArray, int draggedOrder, int dropOrder)
{
    const int count = static_cast<int>(orderArray.size());
    if (draggedOrder < 0 || draggedOrder >= count || dropOrder < 0)
        return orderArray;
    // Taking the item out shifts every later gap down by one. Moving order 1 of {0, 1, 2, 3} to
    // gap 3 gives target 2 and the result {0, 2, 1, 3}.
    int target = draggedOrder < dropOrder ? dropOrder - 1 : dropOrder;
    target = std::min(target, count - 1);
    std::vector<int> result = orderArray;
    const int moved = result[draggedOrder];
    result.erase(result.begin() + draggedOrder);
    result.insert(result.begin() + target, moved);
    return result;
}

bool ShowsDropMarker(int dropOrder, int count)
{
    return dropOrder >= 0 && dropOrder <= count + 1;
}

int DropMarkerDividerX(const std::vector<HeaderRect> &rectsInOrder, int dropOrder)
{
    if (rectsInOrder.empty())
        return 0;
    if (dropOrder >= static_cast<int>(rectsInOrder.size()))
        return rectsInOrder.back().right;
    // A negative order must not get here, as it would index before the first item; ShowsDropMarker
    // answers false for one.
    return rectsInOrder[dropOrder].left - 1;
}

HeaderRect DropMarkerRect(int dividerX, int headerHeight)
{
    const int height = headerHeight + 20;
    const int top = headerHeight / 2 - height / 2;
    return {dividerX - 6, top, dividerX + 6, top + height};
}
