// The last step of every export: the finished temporary file beside the
// target takes the target's name, so the user's file is either the old one
// or the whole new one.
#pragma once

#include "PrivateFiles.h"

#include <filesystem>
#include <string>

// Renames temp over target. False, with the reason in *pstrError, when that
// fails; the temporary is then removed by temp itself.
bool MoveSheetIntoPlace(fileutil::PrivateTempFile &temp, const std::filesystem::path &target, std::string *pstrError);

// Stores text as the reason when the caller asked for one.
void SetSheetError(std::string *pstrError, const std::string &text);
