#include "new_file_writer.h"

#include "PrivateFiles.h"
#include "record_file_names.h"

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPiece = 256 * 1024;

std::string ErrnoText(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

// The bytes in a new file of folder (made when missing) that has no name
// there yet, ready to be moved; false with the reason (or the cancel) in
// result. A program ended in the middle of the write leaves nothing, never a
// file under the recording's name that looks whole.
bool WriteHiddenFile(const std::filesystem::path &folder, std::string_view bytes,
                     const std::function<bool()> &bCancel, std::optional<fileutil::PrivateTempFile> &file,
                     NewFileResult &result)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder, ec)) {
            result.strReason = "folder cannot be made: " + ec.message();
            return false;
        }
    }
    file.emplace((folder / ".hvrec").string(), "");
    if (!file->Written()) {
        errno = file->Error();
        result.strReason = ErrnoText("create");
        return false;
    }
    ::fchmod(file->Fd(), 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (bCancel && bCancel()) {
            result.bCancelled = true;
            result.strReason = "cancelled";
            return false;
        }
        const std::size_t want = std::min(kPiece, bytes.size() - done);
        const ssize_t n = ::write(file->Fd(), bytes.data() + done, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result.strReason = ErrnoText("write");
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

NewFileResult WriteNewFile(const std::filesystem::path &folder, const std::string &stem, const std::string &ext,
                           std::string_view bytes, const std::function<bool()> &bCancel)
{
    NewFileResult result;
    std::optional<fileutil::PrivateTempFile> file;
    if (!WriteHiddenFile(folder, bytes, bCancel, file, result))
        return result;
    // Another writer may take the free name between the look and the move;
    // the move never replaces a file, and the next name is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path = FreeFilePath(folder, stem, ext);
        if (file->MoveNew(path.string())) {
            result.bOk = true;
            result.path = path;
            return result;
        }
        if (errno != EEXIST) {
            result.strReason = ErrnoText("move");
            return result;
        }
    }
    result.strReason = "no free name";
    return result;
}

NewFileResult ReplaceWholeFile(const std::filesystem::path &path, std::string_view bytes,
                               const std::function<bool()> &bCancel)
{
    NewFileResult result;
    std::optional<fileutil::PrivateTempFile> file;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!WriteHiddenFile(folder, bytes, bCancel, file, result))
        return result;
    if (!file->MoveOver(path.string())) {
        result.strReason = ErrnoText("move");
        return result;
    }
    result.bOk = true;
    result.path = path;
    return result;
}
