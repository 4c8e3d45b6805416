// The floors of a whole history downloaded again: the service's answer to
// the request the refresh makes, moved by libcurl and read by a reader of
// its own (json_reader.h: jsoncpp's tree of the answer took several times
// as long), then the stored rows the refresh replaces deleted and the
// answer's rows inserted in one transaction, the cheapest way
// (floor_store.h).
#pragma once

#include "floor_parts.h"
#include "floor_store.h"

#include <string>

namespace long_step_floors {

struct HistoryFloorWork {
    // The simulator ("http://127.0.0.1:port") and the client whose login
    // holds the same history as the step's.
    std::string baseUrl;
    std::string clientId;
    int nCount = 0;
    // The user whose rows are replaced.
    std::string user;
    // A data file of the program's layout holding the rows replaced, and a
    // folder for the copies each way of storing runs on.
    std::string preparedFile;
    std::string scratchFolder;
    // The table's text index.
    TextIndexPlan index;
};

// Parts: fetch, parse, store, index (setting it aside), and index_beside
// (filling it again after the commit, as the program does beside once the
// step has ended: not counted).
FloorParts CallRefreshFloor(const HistoryFloorWork &work);
FloorParts SmsRefreshFloor(const HistoryFloorWork &work);

} // namespace long_step_floors
