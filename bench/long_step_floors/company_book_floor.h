// The floor of a company book sent again (다시 내려받기): the request, the
// service's synchronisation events moved by libcurl and read by the floors'
// reader (json_reader.h), each entry's and group's fields gathered, until
// the stream is quiet (the events have no end marker: one poll that waits
// for nothing finds none) and the service's own count of the book (its
// group list and the entries of each group, their answers' objects counted
// as they are moved) matches what was gathered; then the stored book
// replaced by the copy in one transaction, the cheapest way
// (floor_store.h).
#pragma once

#include "floor_parts.h"
#include "floor_store.h"

#include <string>

namespace long_step_floors {

struct CompanyBookFloorWork {
    // The simulator ("http://127.0.0.1:port") and a client logged in to an
    // account whose company book is the step's.
    std::string baseUrl;
    std::string clientId;
    int nAgType = 3;
    std::string user;
    // The rows of the copy as the program stored them (read from its file
    // beforehand), and a data file of the program's layout holding the book
    // they replace.
    FloorRows groups;
    FloorRows entries;
    TextIndexPlan index;
    std::string preparedFile;
    std::string scratchFolder;
};

// Parts: events, count, replacement.
FloorParts CompanyBookRedownloadFloor(const CompanyBookFloorWork &work);

} // namespace long_step_floors
