// Files that hold the user's data: private to the user (files 0600, folders
// made 0700), and only ever replaced whole, so that a crash or a reader in
// another process sees either the old file or the new one, never a part of
// either.
#pragma once

#include "UniqueFd.h"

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

// Where a PrivateTempFile lies until it takes its name.
enum class TempPlace {
    // Nowhere: the file has no name in its folder until it is moved into
    // place, so a program ended while writing it leaves nothing behind. On a
    // file system that cannot hold a file without a name it lies Beside.
    Hidden,
    // Beside path, named path + ".tmp.XXXXXX": for writers that make files
    // of their own beside the one they write (the database engine's
    // journal). A program ended meanwhile leaves it; RemoveTempLeftovers
    // clears such files at the next start.
    Beside,
};

// A new file of mode 0600 in the folder of path, that holds contents and is
// ready to be moved into place; it goes with the object unless it was.
// A Hidden file stays open (closing it would remove it): writers reach it
// through Fd(), or by the name Path() while the object lives. A file Beside
// is closed again once written, its contents flushed to disk.
class PrivateTempFile {
public:
    PrivateTempFile(const std::string &path, std::string_view contents, TempPlace place = TempPlace::Hidden);
    PrivateTempFile(const PrivateTempFile &) = delete;
    PrivateTempFile &operator=(const PrivateTempFile &) = delete;
    ~PrivateTempFile();
    // False when the file could not be made or written in full.
    bool Written() const { return m_bWritten; }
    // Whether the file was made (it may still not hold all of contents).
    bool Made() const { return m_bMade; }
    // The system's error number of the failure; 0 when written.
    int Error() const { return m_nError; }
    // A name that opens the file while the object lives.
    const std::string &Path() const { return m_strPath; }
    // The open file of a Hidden one; -1 for a file Beside.
    int Fd() const { return m_fd.get(); }
    // Flushes the file to disk and gives it the name target, replacing the
    // file of that name, if any, at once. False, with errno, when that fails.
    bool MoveOver(const std::string &target);
    // The same, but never over a file: false with errno EEXIST when target
    // exists.
    bool MoveNew(const std::string &target);

private:
    bool Flush();
    bool MoveHidden(const std::string &target, bool bReplace);
    void Moved(const std::string &target);

    UniqueFd m_fd{-1};
    std::string m_strPath;
    bool m_bNamed = false; // m_strPath names the file in its folder
    bool m_bWritten = false;
    bool m_bMade = false;
    int m_nError = 0;
};

// Removes what a program ended in the middle left of PrivateTempFiles Beside
// path (path + ".tmp.XXXXXX", and the engine's files beside those): only
// regular files of the user. Run where no other writer of path can be at
// work (at the start of the only program that writes it). Returns how many
// went.
int RemoveTempLeftovers(const std::string &path);

// Writes contents to a PrivateTempFile beside path (making the folders it
// needs) and renames it over path.
bool ReplaceFile(const std::string &path, std::string_view contents);
// The same in a folder that is there already, such as one the user chose:
// false when it is not.
bool ReplaceFileInFolder(const std::string &path, std::string_view contents);

enum class ReadResult { Read, Missing, Failed };
ReadResult ReadWholeFile(const std::string &path, std::string &contents);
// A file read back that someone else may have put there: only a regular
// file, not reached through a symbolic link, and of at most maxBytes (a
// longer one is Failed with errno EFBIG and is not read on past the bound).
ReadResult ReadBoundedFile(const std::string &path, std::size_t maxBytes, std::string &contents);

enum class RemoveResult { Removed, Missing, Failed };
RemoveResult RemoveFile(const std::string &path);

} // namespace fileutil
