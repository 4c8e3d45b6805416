#include "record_download_item.h"

#include "base64_text.h"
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
    if (item.strFileName.empty() || item.nRecordingId == -1) {
        out.failure = RecordFailure::Deleted;
        out.strReason = "recording already deleted";
        return out;
    }
    std::string text = fetch(item.strCallLogNo, item.nRecordingId);
    if (text.empty()) {
        out.failure = RecordFailure::NoFile;
        out.strReason = "the service has no file";
        return out;
    }
    if (bCancel && bCancel()) {
        out.failure = RecordFailure::Cancelled;
        return out;
    }
    const auto bytes = Base64Decode(text);
    text = std::string();
    if (!bytes) {
        out.failure = RecordFailure::Decode;
        out.strReason = "not Base64 (length, padding or a character outside the alphabet)";
        return out;
    }
    const NewFileResult written =
        WriteNewFile(folder, SafeFileStem(item.strFileName), ".mp3",
                     std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()), bCancel);
    if (written.bCancelled) {
        out.failure = RecordFailure::Cancelled;
        return out;
    }
    if (!written.bOk) {
        out.failure = RecordFailure::Write;
        out.strReason = written.strReason;
        return out;
    }
    out.path = written.path;
    return out;
}

std::string RecordRetryMessage(RecordFailure failure)
{
    switch (failure) {
    case RecordFailure::Deleted:
        return "레코딩 파일을 불러올 수 없습니다.\n이미 삭제된 기록입니다.";
    case RecordFailure::NoFile:
        return "레코딩 파일을 불러올 수 없습니다.\n";
    case RecordFailure::Decode:
        return "Base64 디코딩에 실패하였습니다.";
    case RecordFailure::Write:
        return "파일 생성에 실패하였습니다.";
    case RecordFailure::None:
    case RecordFailure::Cancelled:
        break;
    }
    return "";
}
