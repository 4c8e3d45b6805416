// The manual recording synchronisation: one request per line, and what the
// user is told at the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct RecordSyncLine {
    std::string strUserPhone; // the number the user knows
    std::string strHVPhone;   // the operator's number the request names
};

// One line's request; negative on failure.
using SyncRecordDataFn = std::function<int(const std::string &strHVPhone)>;

// Asks for every line in order; the report names the lines that failed.
std::string SyncAllRecordLines(const std::vector<RecordSyncLine> &lines, const SyncRecordDataFn &sync);

// The number a line button of the per-line list asks for: the operator
// number of the line that still has the listed number, else the listed
// number itself.
std::string RecordSyncRequestNumber(const std::string &strListed, const std::vector<RecordSyncLine> &lines);
