/*
 * Finds the row whose delete mark holds a click by comparing the point with fixed pixel bounds.
 */
#include "recent_box_hit.h"

#include "recent_recipients.h"

#include <algorithm>

namespace {

constexpr int kMarkLeft = 95;
constexpr int kMarkRight = 108;
constexpr int kRowHeight = 16;
constexpr int kMarkTop = 2;
constexpr int kMarkBottom = 14;

} // namespace

int RecentBoxDeleteMarkRow(int x, int y, int nEditHeight, int nRows)
{
    if (x < kMarkLeft || x > kMarkRight)
        return -1;
    const int shown = std::min(nRows, kSmsReuseMax);
    for (int k = 0; k < shown; ++k) {
        const int top = nEditHeight + kMarkTop + kRowHeight * k;
        // Both ends count: with an edit part 20 high, row 1 takes y from 38 to 50.
        if (y >= top && y <= nEditHeight + kMarkBottom + kRowHeight * k)
            return k;
    }
    return -1;
}
