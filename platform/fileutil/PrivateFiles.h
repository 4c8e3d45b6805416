// Files that hold the user's data: private to the user (files 0600, folders
// made 0700), and only ever replaced whole, so that a crash or a reader in
// another process sees either the old file or the new one, never a part of
// either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fileutil {

// The folder part of path: "." for a bare name, "/" for a name at the root.
std::string ParentFolder(const std::string &path);

// Makes each missing folder of the chain with mode 0700; folders that exist
// keep their mode. False when the path cannot be a folder.
bool CreatePrivateFolders(const std::string &folder);

// A folder of the program's own that holds the user's data: made like
// CreatePrivateFolders, and when it exists already, made private (0700)
// again. False when the path cannot be such a folder.
bool MakePrivateFolder(const std::string &folder);

// Writes all of data, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view data);

// Makes a rename in folder durable. Best effort: the rename is already visible.
void SyncFolder(const std::string &folder);

// A new file beside path, named path + ".tmp.XXXXXX" with mode 0600, that
// holds contents flushed to disk and is closed again: ready to be renamed
// over path. It is removed when the object goes unless Release() says it was
// moved into place.
class PrivateTempFile {
public:
    PrivateTempFile(const std::string &path, std::string_view contents);
    PrivateTempFile(const PrivateTempFile &) = delete;
    PrivateTempFile &operator=(const PrivateTempFile &) = delete;
    ~PrivateTempFile();
    // False when the file could not be made or written in full.
    bool Written() const { return m_bWritten; }
    // Whether the file was made (it may still not hold all of contents).
    bool Made() const { return m_bMade; }
    // The system's error number of the failure; 0 when written.
    int Error() const { return m_nError; }
    const std::string &Path() const { return m_strPath; }
    void Release() { m_strPath.clear(); }

private:
    std::string m_strPath;
    bool m_bWritten = false;
    bool m_bMade = false;
    int m_nError = 0;
};

// Writes contents to a PrivateTempFile beside path (making the folders it
// needs) and renames it over path.
bool ReplaceFile(const std::string &path, std::string_view contents);

enum class ReadResult { Read, Missing, Failed };
ReadResult ReadWholeFile(const std::string &path, std::string &contents);
// A file read back that someone else may have put there: only a regular
// file, not reached through a symbolic link, and of at most maxBytes (a
// longer one is Failed with errno EFBIG and is not read on past the bound).
ReadResult ReadBoundedFile(const std::string &path, std::size_t maxBytes, std::string &contents);

enum class RemoveResult { Removed, Missing, Failed };
RemoveResult RemoveFile(const std::string &path);

} // namespace fileutil
