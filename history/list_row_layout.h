// Where a row of the paged list puts its parts, and how tall it is: the
// window draws and hit-tests by these rectangles, so tests can check them
// without a display.
#pragma once

#include "list_row.h"

#include <vector>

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
    // Call-memo rows: delete (1102) and edit (1103).
    RowRect sub0, sub1;
    // Message rows: the conversation button, the picture mark, a reserved
    // message's edit and cancel, a failed message's reuse.
    RowRect detail, pictures, reserveEdit, reserveCancel, resend;
    // A call's AI summary: the label in front of the title and the band
    // behind both (a rectangle with round ends of the band's height).
    RowRect summaryLabel, summaryBand;
};

// Record: the start or stop button of a live call, which shares the play
// button's place while the call has no recording file yet.
// MemoDelete and MemoEdit: a call-memo row's small buttons. Detail: a
// message row's conversation button or its picture mark.
enum class RowHit { None, Check, Play, Record, Memo, Icon, Body, MemoDelete, MemoEdit, Detail, ReserveEdit,
                    ReserveCancel, Resend };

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

// The small buttons of a memo or message row where the layout placed them,
// and the picture each shows: a memo's delete 221 and edit 222; a
// message's conversation button 608, picture mark 612, reserved message's
// edit 775 and cancel 774, reuse 922. (A call row's buttons are its play
// place, RowPlayPicture, and its memo mark.)
struct RowButton {
    RowHit hit = RowHit::None;
    RowRect rect;
    unsigned nBitmap = 0;
};
std::vector<RowButton> RowButtons(const ListRowView &row, const ListRowLayout &layout);
// The tip a row's button shows under the pointer; "" for none.
const char *RowButtonTip(RowHit hit);
