// The floor of storing a to-do file's memos: the file read and split into
// its records, and its memos, numbered on from the user's highest, written
// into a fresh data file of the program's layout the cheapest way
// (floor_store.h), all in one transaction.
#pragma once

#include "floor_parts.h"

#include <cstddef>
#include <string>

namespace long_step_floors {

struct TodoImportFloorWork {
    // The file the import reads: a heading, then the memos' records of 7
    // fields (memo, colour, x, y, width, height, time).
    std::string csvFile;
    std::size_t nMemos = 0;
    std::string user;
    std::string freshFile;
    std::string scratchFolder;
};

// Parts: read, split, store.
FloorParts TodoImportFloor(const TodoImportFloorWork &work);

} // namespace long_step_floors
