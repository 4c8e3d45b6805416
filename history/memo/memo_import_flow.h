// The "가져오기" buttons of the to-do and call-memo lists, without their
// windows: a file from the PC or the data server's backup is read into rows
// for the import grid, or gives the message that ends the import.
#pragma once

#include "CDecryptedBackupFolder.h"
#include "memo_backup_files.h"

#include <functional>
#include <string>

class CDailyLog;

enum class MemoImportKind { TodoMemo, CallMemo };

struct MemoImportRead {
    ImportRows rows;
    std::string strMessage;         // shown and the import ends, when not empty
    bool bPresetBackupLayout = false;  // the rows are a call-memo backup's nine fields
};

// Reads a file the user picked (bFromServer false) or the data server's
// decrypted backup; the backup's private folder goes with `scratch`.
MemoImportRead ReadMemoImport(MemoImportKind kind, const std::string &path, CDailyLog &log,
                              const SpreadsheetLimits &limits = {});

// The data server's download of a backup ("TodoMemo", "PriCallMemo"),
// decrypted into a file of `scratch`: 0 and the file's path, or the failure
// and its detail. The main window hands its own in.
using MemoServerDownload =
    std::function<int(const std::string &strKind, CDecryptedBackupFolder &scratch, std::string &strPath, int &nErrDetail)>;

// The server road of an import: the kind's backup downloaded into `scratch`
// and read, or the message of the failed download.
MemoImportRead ReadMemoImportFromServer(MemoImportKind kind, const MemoServerDownload &download,
                                        CDecryptedBackupFolder &scratch, CDailyLog &log);

// "서버에 저장된 ... 불러오지 못 했습니다." for a failed download.
std::string ServerDownloadFailureMessage(MemoImportKind kind, int nResult, int nDetail);
