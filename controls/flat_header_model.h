// The flat header's decisions without wx: hit tests, where an item's image,
// bitmap and title go, the drop order of a dragged column, and the order
// after a drop.
#pragma once

#include <string>
#include <vector>

// Item format bits, as the header's items carry them.
namespace HeaderFormat {
inline constexpr int Left = 0x0000;
inline constexpr int Right = 0x0001;
inline constexpr int Center = 0x0002;
inline constexpr int JustifyMask = 0x0003;
inline constexpr int Image = 0x0800;
inline constexpr int BitmapOnRight = 0x1000;
inline constexpr int Bitmap = 0x2000;
inline constexpr int String = 0x4000;
inline constexpr int OwnerDraw = 0x8000;
} // namespace HeaderFormat

// Gap between an item's edge and its content, and between its pieces.
inline constexpr int kHeaderSpacing = 6;
// Titles are read through a buffer of 80 bytes (CP949 counted).
inline constexpr size_t kHeaderTitleMax = 79;
// A pointer this close to an item's right edge is on its divider.
inline constexpr int kHeaderDividerZone = 4;

struct HeaderRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const HeaderRect &) const = default;
};

struct HeaderHit {
    int position = -1;     // display position of the item hit, -1 for none
    bool onDivider = false;
    bool operator==(const HeaderHit &) const = default;
};
// Hit test against items of these widths laid side by side in display order.
HeaderHit HitTestHeader(const std::vector<int> &widthsInOrder, int x, int y, int height);

// The part of a title the header reads: 79 CP949 bytes, characters kept whole.
std::string CutHeaderTitle(const std::string &title);

struct HeaderItemLook {
    int format = HeaderFormat::String;
    bool imageAvailable = false; // the header has an image list and the item's image is in it
    int imageWidth = 0, imageHeight = 0;
    int bitmapWidth = 0, bitmapHeight = 0; // 0 x 0: no item bitmap
};
struct HeaderItemPlaces {
    bool drawImage = false;
    int imageX = 0, imageY = 0, imageDrawWidth = 0;
    bool drawBitmap = false;
    int bitmapX = 0, bitmapY = 0;
    bool drawTitle = false;
    HeaderRect titleRect;
    bool titleAtRight = false; // otherwise centred
};
// Where the pieces of one item go inside `rect` (the item's rectangle
// already narrowed by the spacing on both sides).
HeaderItemPlaces PlaceHeaderItem(const HeaderRect &rect, const HeaderItemLook &look, bool hasTitle);

// The background pieces of an item: left cap, stretched middle, right cap.
struct HeaderBackgroundPlaces {
    HeaderRect outer; // the item rectangle grown by one pixel on every side
    int leftCapX = 0, rightCapX = 0;
    int middleX = 0, middleWidth = 0;
};
HeaderBackgroundPlaces PlaceHeaderBackground(const HeaderRect &narrowed, int leftCapWidth, int rightCapWidth);

// Whether a divider follows the item at this display position (never after
// the last one, nor over background bitmaps).
bool HeaderDrawsDivider(int position, int count, bool bitmapsLoaded);

// The pointer has left the drag rectangle around the press point.
bool LeftDragRect(int pressX, int pressY, int x, int y, int dragCx, int dragCy);

// The drop order while dragging the item of order `draggedOrder` over the
// item at display position `hitPosition` (its left and right edges): the
// right half drops after it. None (-1) over no item, or at the dragged
// item's own edges.
int DropOrderCandidate(int hitPosition, int x, int itemLeft, int itemRight, int draggedOrder);

// The display order after dropping the item shown at `draggedOrder` at
// `dropOrder`; the others keep their relative order.
std::vector<int> MoveToDropOrder(const std::vector<int> &orderArray, int draggedOrder, int dropOrder);

// The drop marker shows for orders 0 to count + 1.
bool ShowsDropMarker(int dropOrder, int count);
// X of the divider the marker points at: the right edge of the last item for
// an order at or past the count, otherwise the left edge - 1 of the item at
// that order. `rectsInOrder` holds the items in display order.
int DropMarkerDividerX(const std::vector<HeaderRect> &rectsInOrder, int dropOrder);
// The marker window: 12 wide, header height + 20 high, its left 6 pixels
// left of the divider, centred on the header vertically.
HeaderRect DropMarkerRect(int dividerX, int headerHeight);

// Highlight, shadow and background of the header.
struct HeaderRgb {
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(const HeaderRgb &) const = default;
};
inline constexpr HeaderRgb kHeaderHighlight{200, 220, 250};
inline constexpr HeaderRgb kHeaderShadow{56, 100, 169};
inline constexpr HeaderRgb kHeaderBackground{200, 220, 250};
inline constexpr HeaderRgb kHeaderDropMarker{255, 0, 0};
