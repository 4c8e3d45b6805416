// The call history as the export writes it: the header row, one row per
// call (a call with partial recordings one row per recording), ten columns.
#pragma once

#include "call_records.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr char kCallLogSheetName[] = "CallLog Sheet";

struct ExportTableRows {
    std::string strSheetName;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    std::vector<double> columnWidths; // 0 keeps the writer's default
    // How the writer closes the file, which compresses it (the runClose of
    // WriteXlsxRows); unset, on the calling thread.
    std::function<void(const std::function<void()> &close)> runClose;
};

// The recordings of a call, as the local database keeps them.
using RecordingsOfCall = std::function<void(int64_t llCallLogNo, CRecordLogTbDataList &list)>;

// Column 7 of a call: what its result means for its kind.
std::string CallResultText(int nCallKind, int nCallResult);
// Column 6.
std::string CallKindText(int nCallKind);
// "%02d:%02d:%02d" of end - begin; "" when either time cannot be read.
std::string RecordingDurationText(const std::string &strBegin, const std::string &strEnd);

// Takes one row of an export; false when it could not (stop then).
using ExportRowSink = std::function<bool(const std::vector<std::string> &row)>;
// Hands an export's rows, in order, to the sink; false when they could not
// all be read.
using ExportRowProducer = std::function<bool(const ExportRowSink &sink)>;

// The call export's sheet: its name, headers and widths, without rows.
ExportTableRows CallLogExportHead();
// The rows of one call (one per recording of a call with partial
// recordings); false when the sink refused one.
bool CallLogExportRows(const CCallLogTbData &call, const RecordingsOfCall &recordings, const ExportRowSink &sink);
ExportTableRows BuildCallLogExport(const CCallLogTbDataList &calls, const RecordingsOfCall &recordings);

// "%s - 통화내역(%04d-%02d-%02d).xlsx": the designed ".xls" name with the
// workbook's own extension.
std::string CallLogExportFileName(int nYear, int nMonth, int nDay);
