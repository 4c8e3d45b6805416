/*
 * Picks the place and colour of a note: a stored place wins, then the spot beside the last note
 * opened, then the starting edge. Colour and size pass the clamps before the horizontal limit.
 */
#include "todo_note_placement.h"

#include "todo_note_rules.h"

TodoNotePlacement PlaceTodoNote(const TodoNotePlacementInput &in)
{
    const bool bFromLeft = in.nCidStartPos == 2;
    TodoNotePlacement out;
    out.rect = {bFromLeft ? 0 : in.nWorkAreaWidth - kTodoMinWidth, 0, kTodoMinWidth, kTodoMinHeight};
    out.nColourIdx = in.nSecondsNow % kTodoColourCount;
    if (in.stored) {
        out.rect = *in.stored;
        out.nColourIdx = in.nStoredColour;
    } else if (in.last) {
        out.rect.x = bFromLeft ? in.last->x + in.last->cx : in.last->x - kTodoMinWidth;
        out.rect.y = in.last->y;
        out.nColourIdx = (in.nLastColour + 1) % kTodoColourCount;
    }
    out.nColourIdx = ClampTodoColour(out.nColourIdx);
    const TodoSize size = ClampTodoSize({out.rect.cx, out.rect.cy});
    out.rect.cx = size.cx;
    out.rect.cy = size.cy;
    // The width is final by now. In a work area of 1920, a last note at 1600 of width 200 gives
    // 1800, pulled back to 1720.
    if (bFromLeft) {
        if (out.rect.x + out.rect.cx > in.nWorkAreaWidth)
            out.rect.x = in.nWorkAreaWidth - out.rect.cx;
    } else if (out.rect.x < 0) {
        out.rect.x = 0;
    }
    return out;
}
