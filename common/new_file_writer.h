// Writes a whole new file into a folder: the folder is made level by level
// when missing, the bytes go to a file that has no name in that folder yet,
// every write and the flush are checked, and only then is the file given
// the first free name of the "<stem> (n)" series, never over a file. A file
// that was not written to its end goes again; so the folder only ever shows
// a whole file, and nothing of one when the program is ended meanwhile.
// A file the user chose to replace is written the same way and renamed over
// the old one, which stays whole until then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct NewFileResult {
    bool bOk = false;
    bool bCancelled = false;     // stopped by the caller; nothing is left
    std::filesystem::path path;  // the file written (when bOk)
    std::string strReason;       // why not, for the log
};

// stem must already be a safe stem (SafeFileStem). bCancel is asked between
// the pieces of a large file; a cancel removes the partial file.
NewFileResult WriteNewFile(const std::filesystem::path &folder, const std::string &stem, const std::string &ext,
                           std::string_view bytes, const std::function<bool()> &bCancel = {});

// The bytes under path, replacing a file of that name only once they are
// all written (the folder is made when missing).
NewFileResult ReplaceWholeFile(const std::filesystem::path &path, std::string_view bytes,
                               const std::function<bool()> &bCancel = {});
