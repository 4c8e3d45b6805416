// The program's database files named to the desktop's file-type database.
// A file window of the toolkit asks, for each file of the folder it shows,
// for its type; a file whose name alone does not give one the toolkit opens
// in the program's own process, reads its first bytes and closes it. That
// close drops every lock the process holds on the file, the database
// engine's included, and another program that then opens and closes the
// file takes itself for its last user and deletes the write-ahead log the
// program still writes. A data folder shipped with the program
// ("resources/file-types/") holds a type cache that names those files by
// their full names, and the programs put it first in the toolkit's search
// path for such data: their windows then never open the files.
#pragma once

#include <string>

// The cache, under the resources folder.
inline constexpr const char kFileTypesCache[] = "file-types/mime/mime.cache";
// The data folders the toolkit searches when XDG_DATA_DIRS is unset or empty.
inline constexpr const char kDefaultDataDirs[] = "/usr/local/share/:/usr/share/";

// The value of XDG_DATA_DIRS with folder first, from current (nullptr or ""
// when the variable is unset: the default folders then follow). Another
// entry naming folder (with or without its final "/") is dropped, so that a
// program started by another of the suite does not name it twice; every
// other entry stays, in its order.
std::string DataDirsWithFolderFirst(const std::string &folder, const char *current);

// Puts the data folder of the types (under programFolder's "resources/",
// else where ResourcePath looks) first in XDG_DATA_DIRS for this process.
// The toolkit reads the variable once: call this before it starts, and
// before any thread does (the environment is not safe to change while
// another thread reads it). False, changing nothing, when the cache is
// not found, its folder's path holds a ":" (the list's separator), or the
// environment refused the value.
bool NameDataFileTypes(const std::string &programFolder);
