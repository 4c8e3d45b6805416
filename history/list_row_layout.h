// Where a row of the paged list puts its parts, and how tall it is: the
// window draws and hit-tests by these rectangles, so tests can check them
// without a display.
#pragma once

#include "list_row.h"

struct RowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return w > 0 && px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr int kDateHeaderHeight = 28;
inline constexpr int kRowGap = 3;

// Parts of a row, in the row's own pixels (0, 0 at its top-left corner,
// under its date header).
struct ListRowLayout {
    int nHeight = 0;
    RowRect check, icon, classMark, classText, peer, time, content, progress, play, memo;
    // A call's AI summary: the label in front of the title and the band
    // behind both (a rectangle with round ends of the band's height).
    RowRect summaryLabel, summaryBand;
};

// Record: the start or stop button of a live call, which shares the play
// button's place while the call has no recording file yet.
enum class RowHit { None, Check, Play, Record, Memo, Icon, Body };

// The base height of a row of the list type (50 calls, 55 messages, 65 call
// memos, 66 to-do memos).
int RowBaseHeight(int nType);
ListRowLayout LayoutListRow(const ListRowView &row, int nWidth);
RowHit HitListRow(const ListRowView &row, const ListRowLayout &layout, int x, int y);

// The picture in a call row's play place: the play button of its recording
// (578; 791 recorded with AI, 790 with an AI memo; 579 past retention), else
// the start (780) or stop (781) button of a live call's recording; 0 none.
// `bDisabled` is set for a start button that takes no press.
struct RowButtonPicture {
    unsigned nBitmap = 0;
    bool bDisabled = false;
    bool operator==(const RowButtonPicture &) const = default;
};
RowButtonPicture RowPlayPicture(const ListRowView &row);
