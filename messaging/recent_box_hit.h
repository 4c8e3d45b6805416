// Where a click in the recent-recipients drop-down lands, without wx: the
// list shows at most five numbers in 16-pixel rows right below the box's
// edit part, each with its delete mark at the same place.
#pragma once

// Box coordinates (x from the box's left edge, y from its top, the list
// continuing below the edit part of height `nEditHeight`). The row whose
// delete mark holds the point, or -1 when the point is on no mark of the
// `nRows` rows shown.
int RecentBoxDeleteMarkRow(int x, int y, int nEditHeight, int nRows);
