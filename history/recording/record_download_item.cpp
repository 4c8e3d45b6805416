/*
 * Saves one recording as an MP3 file and gives the label for a row's state. DownloadRecordItem
 * runs the fetch, a cancel check and the write in turn, and stops with a reason if the fetch fails
 * or is cancelled.
 */
#include "record_download_item.h"

#include "new_file_writer.h"
#include "record_file_names.h"

const char *RecordRowStateText(RecordRowState state)
{
    switch (state) {
    case RecordRowState::Done:
        return "완료";
    case RecordRowState::Failed:
        return "실패";
    case RecordRowState::Waiting:
        break;
    }
    return "대기중";
}

RecordItemOutcome DownloadRecordItem(const RecordDownloadItem &item, const std::filesystem::path &folder,
                                     const RecordFileFetch &fetch, const std::function<bool()> &bCancel)
{
    RecordItemOutcome out;
    // Either mark is enough, and fetch is not called for such an item.
    if (item.strFileName.empty() || item.nRecordingId == -1) {
        out.failure = RecordFailure::Deleted;
        out.strReason = "recording already deleted";
        return out;
    }
    std::string bytes;
    out.failure = FetchRecordBytes(fetch, item.strCallLogNo, item.nRecordingId, bytes);
    // The fetch is given no cancel callback, so a cancel during it is noticed here, before a file
    // is created.
    if (out.failure == RecordFailure::None && bCancel && bCancel())
        out.failure = RecordFailure::Cancelled;
    if (out.failure != RecordFailure::None) {
        out.strReason = RecordFetchFailureReason(out.failure);
        return out;
    }
    return RecordWriteOutcome(out, WriteNewFile(folder, SafeFileStem(item.strFileName), ".mp3", bytes, bCancel));
}
