// One recording to save, as the recording page and the search hand it to
// the download window, and what became of it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct RecordDownloadItem {
    std::string strFileName;  // stem without folder and extension; "" for a call without recording
    std::string strPeerPhone; // display form
    std::string strTitle;     // the recording's label
    std::string strCallLogNo; // decimal text
    int nRecordingId = -1;    // -1 for a call without recording
};

enum class RecordRowState { Waiting, Done, Failed };

// "대기중", "완료", "실패".
const char *RecordRowStateText(RecordRowState state);

// What went wrong with one item, for the retry's message box.
enum class RecordFailure { None, Deleted, NoFile, Decode, Write, Cancelled };

struct RecordItemOutcome {
    RecordFailure failure = RecordFailure::None;
    std::string strReason; // for the log
    std::filesystem::path path;
};

// The service's Base64 text of a recording; "" when it has none.
using RecordFileFetch = std::function<std::string(const std::string &strCallLogNo, int nRecordingId)>;

// Fetches, decodes and writes one item into folder. bCancel is asked while
// the file is written.
RecordItemOutcome DownloadRecordItem(const RecordDownloadItem &item, const std::filesystem::path &folder,
                                     const RecordFileFetch &fetch, const std::function<bool()> &bCancel = {});

// The recording's bytes, fetched and decoded in the same buffer; NoFile or
// Decode when that fails.
RecordFailure FetchRecordBytes(const RecordFileFetch &fetch, const std::string &strCallLogNo, int nRecordingId,
                               std::string &bytes);

// One recording saved under a path the user chose, replacing the file there
// once the new one is whole.
RecordItemOutcome SaveRecordItemAs(const std::string &strCallLogNo, int nRecordingId, const std::filesystem::path &path,
                                   const RecordFileFetch &fetch);

// The retry's message for a failure ("" for none).
std::string RecordRetryMessage(RecordFailure failure);
