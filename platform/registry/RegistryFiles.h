// File handling for the registry's files: they hold the user's settings and
// may be read by another of the program's processes at any moment, so they
// are only ever replaced whole, are private to the user, and writers take
// turns.
#pragma once

#include <string>

namespace registry_files {

// Makes each missing folder of the chain with mode 0700; folders that exist
// keep their mode. False when the path cannot be a folder.
bool CreatePrivateFolders(const std::string &folder);

enum class ReadResult { Read, Missing, Failed };
ReadResult ReadWholeFile(const std::string &path, std::string &contents);

// Writes contents to a temporary file (mode 0600) beside path, flushes it to
// disk and renames it over path, so that a crash leaves either the old file
// or the new one, never a part of either.
bool ReplaceFile(const std::string &path, const std::string &contents);

enum class RemoveResult { Removed, Missing, Failed };
RemoveResult RemoveFile(const std::string &path);

// An exclusive lock on a folder for the life of the object, so that two
// processes changing the same file do not lose each other's change.
class FolderLock {
public:
    explicit FolderLock(const std::string &folder);
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace registry_files
