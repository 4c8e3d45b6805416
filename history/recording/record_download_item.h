// One recording to save, as the recording page and the search hand it to
// the download window, and what became of it.
#pragma once

#include "record_file_save.h"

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

// Fetches, decodes and writes one item into folder. bCancel is asked while
// the file is written.
RecordItemOutcome DownloadRecordItem(const RecordDownloadItem &item, const std::filesystem::path &folder,
                                     const RecordFileFetch &fetch, const std::function<bool()> &bCancel = {});
