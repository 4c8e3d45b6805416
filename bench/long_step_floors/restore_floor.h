// The floor of the user-data restore: the three backups fetched from the
// data server, deciphered and decoded (backup_files.h), and the restored
// rows of each kind (the personal book, the call memos, the to-dos) written
// into a fresh data file of the program's layout, the cheapest way
// (floor_store.h), a transaction a kind.
#pragma once

#include "floor_parts.h"
#include "floor_store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace long_step_floors {

// A kind's rows and the tables they go to, the text index of each (none
// for an empty plan name).
struct RestoredKind {
    // The part's name: "book", "call_memos", "todos".
    std::string name;
    std::vector<FloorRows> tables;
    std::vector<TextIndexPlan> indexes;
};

struct RestoreFloorWork {
    // The data server ("http://127.0.0.1:port") and each backup's path and
    // query, as the program asks for it.
    std::string baseUrl;
    std::vector<std::string> downloads;
    std::string cipherIdentifier;
    int64_t llMiSeqNo = 0;
    // The rows restored of each backup, to check that the floor read as
    // many records at least (and a heading).
    std::vector<size_t> records;
    std::string freshFile;
    std::string scratchFolder;
    std::vector<RestoredKind> kinds;
};

// Parts: fetch, decrypt, decode, then one a kind.
FloorParts RestoreFloor(const RestoreFloorWork &work);

} // namespace long_step_floors
