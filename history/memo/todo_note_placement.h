// Where the note manager opens a note: new notes line up from one edge of the
// work area, each next to the last one opened, and no note leaves the screen.
#pragma once

#include <optional>

struct TodoNoteRect {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const TodoNoteRect &) const = default;
};

struct TodoNotePlacementInput {
    int nWorkAreaWidth = 0;
    int nCidStartPos = 1;  // the caller popup's corner option; 2 lines notes up from the left
    int nSecondsNow = 0;   // picks the colour of a first note
    // A stored memo's own place and colour (read from the database).
    std::optional<TodoNoteRect> stored;
    int nStoredColour = 0;
    // The last note opened, for a new note.
    std::optional<TodoNoteRect> last;
    int nLastColour = 0;
};

struct TodoNotePlacement {
    TodoNoteRect rect;
    int nColourIdx = 0;
    bool operator==(const TodoNotePlacement &) const = default;
};

TodoNotePlacement PlaceTodoNote(const TodoNotePlacementInput &in);
