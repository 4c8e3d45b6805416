// One recording of the service saved as a file: the service's Base64 text
// fetched, decoded in the buffer it came in, and written whole; what went
// wrong, and the text a window shows for it. The recording page, the
// download window and the transcript window save their recordings so.
#pragma once

#include "new_file_writer.h"

#include <filesystem>
#include <functional>
#include <string>

// What went wrong with one recording, for the message box.
enum class RecordFailure { None, Deleted, NoFile, Decode, Write, Cancelled };

struct RecordItemOutcome {
    RecordFailure failure = RecordFailure::None;
    std::string strReason; // for the log
    std::filesystem::path path;
};

// The service's Base64 text of a recording; "" when it has none.
using RecordFileFetch = std::function<std::string(const std::string &strCallLogNo, int nRecordingId)>;

// The recording's bytes, fetched and decoded in the same buffer; NoFile or
// Decode when that fails.
RecordFailure FetchRecordBytes(const RecordFileFetch &fetch, const std::string &strCallLogNo, int nRecordingId,
                               std::string &bytes);

// Why a fetch failed, for the log ("" for a failure that is not the fetch's).
std::string RecordFetchFailureReason(RecordFailure failure);

// out with what the write made of it: the path written, or Cancelled, or
// Write with the writer's reason.
RecordItemOutcome RecordWriteOutcome(RecordItemOutcome out, const NewFileResult &written);

// One recording saved under a path the user chose, replacing the file there
// once the new one is whole.
RecordItemOutcome SaveRecordItemAs(const std::string &strCallLogNo, int nRecordingId, const std::filesystem::path &path,
                                   const RecordFileFetch &fetch);

// The message box's text for a failure ("" for none).
std::string RecordRetryMessage(RecordFailure failure);
