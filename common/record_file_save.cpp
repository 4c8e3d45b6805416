/*
 * Carries one recording from the service to a file. FetchRecordBytes fills and decodes a single
 * buffer, ReplaceWholeFile writes it, and RecordWriteOutcome turns the writer's result into a
 * RecordItemOutcome. A failed fetch ends the run before the disk is touched, so the old file
 * stays. The remaining functions map a failure to its log reason or to its message text.
 */
#include "record_file_save.h"

#include "base64_text.h"

RecordFailure FetchRecordBytes(const RecordFileFetch &fetch, const std::string &strCallLogNo, int nRecordingId,
                               std::string &bytes)
{
    bytes = fetch(strCallLogNo, nRecordingId);
    if (bytes.empty())
        return RecordFailure::NoFile;
    // Decoded where it lies: a long recording is never held twice.
    return Base64DecodeInPlace(bytes) ? RecordFailure::None : RecordFailure::Decode;
}

std::string RecordFetchFailureReason(RecordFailure failure)
{
    switch (failure) {
    case RecordFailure::NoFile:
        return "the service has no file";
    case RecordFailure::Decode:
        return "not Base64 (length, padding or a character outside the alphabet)";
    default:
        return "";
    }
}

RecordItemOutcome RecordWriteOutcome(RecordItemOutcome out, const NewFileResult &written)
{
    // Asked before bOk, because a cancelled write is not ok either and would otherwise be reported
    // as a Write failure.
    if (written.bCancelled) {
        out.failure = RecordFailure::Cancelled;
    } else if (!written.bOk) {
        out.failure = RecordFailure::Write;
        out.strReason = written.strReason;
    } else {
        out.path = written.path;
    }
    return out;
}

RecordItemOutcome SaveRecordItemAs(const std::string &strCallLogNo, int nRecordingId, const std::filesystem::path &path,
                                   const RecordFileFetch &fetch)
{
    RecordItemOutcome out;
    std::string bytes;
    out.failure = FetchRecordBytes(fetch, strCallLogNo, nRecordingId, bytes);
    if (out.failure != RecordFailure::None) {
        out.strReason = RecordFetchFailureReason(out.failure);
        return out;
    }
    // No cancel callback is passed, so this save runs to its end or fails; out still holds None
    // here, which a successful write leaves standing.
    return RecordWriteOutcome(out, ReplaceWholeFile(path, bytes));
}

std::string RecordRetryMessage(RecordFailure failure)
{
    // Without a default branch, a compiler that checks enum switches can point at a newly added
    // failure that has no text.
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
