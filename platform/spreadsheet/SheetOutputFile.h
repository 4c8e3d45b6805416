// The last step of every export: the finished temporary file, which has no
// name in the target's folder until then, takes the target's name, so the
// user's file is either the old one or the whole new one, and an export cut
// short leaves nothing behind. And the reasons the writers give when they fail
// (SheetWriteFailureText).
#pragma once

#include "PrivateFiles.h"
#include "SpreadsheetWriter.h"

#include <filesystem>
#include <string>

// Moves temp over target. False, with the reason in *pstrError, when that
// fails; the temporary then goes with temp itself.
bool MoveSheetIntoPlace(fileutil::PrivateTempFile &temp, const std::filesystem::path &target, std::string *pstrError);

// Stores text as the reason when the caller asked for one.
void SetSheetError(std::string *pstrError, const std::string &text);

// A failed write of the file at target: DiskFull when the system's error
// number says the disk had no room, or the target's folder has none left;
// otherwise `otherwise`.
SheetWriteFailure WriteFailureOf(int nErrno, const std::filesystem::path &target, SheetWriteFailure otherwise);

// SetSheetError with the failure's text.
void SetSheetFailure(std::string *pstrError, SheetWriteFailure failure, const std::filesystem::path &target);
