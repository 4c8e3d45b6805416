// The rotated copies of the live database kept before the user's data is
// replaced: "Halvick.dat" (newest), "Halvick_2.dat", "Halvick_3.dat" (oldest)
// in one folder.
#pragma once

#include <string>

class CppSQLite3DB;

inline constexpr const char *kBackupFileNewest = "Halvick.dat";
inline constexpr const char *kBackupFileSecond = "Halvick_2.dat";
inline constexpr const char *kBackupFileOldest = "Halvick_3.dat";

struct BackupOutcome {
    enum class Status { Done, FolderFailed, CopyFailed };
    Status status = Status::Done;
    std::string error; // why, when not Done
};

// Copies db (the live connection, through SQLite's backup API) into a
// temporary file of folder, and only when that copy is complete shifts the
// older copies down (the oldest goes) and renames the new one into place. A
// failed copy leaves the earlier copies as they were. The folder is made
// (0700) when missing.
BackupOutcome WriteRotatedBackup(CppSQLite3DB &db, const std::string &folder);

// Removes the copies a run ended in the middle of a backup left in folder.
// At the program's start, before any backup of this run; returns how many
// files went.
int RemoveUnfinishedBackupCopies(const std::string &folder);
