#include "new_file_writer.h"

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

// The hidden file being written; removed unless it was moved into place.
class PartialFile {
public:
    PartialFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;
    ~PartialFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_bMoved)
            ::unlink(m_path.c_str());
    }
    int Fd() const { return m_fd; }
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    void Moved() { m_bMoved = true; }

private:
    int m_fd;
    std::string m_path;
    bool m_bMoved = false;
};

// Renames from to to unless to exists (errno EEXIST then). A file system
// that cannot refuse the replacement itself gets a hard link instead.
bool MoveWithoutReplacing(const std::string &from, const std::filesystem::path &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

std::string ErrnoText(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

// The bytes in a new hidden file of folder (made when missing), closed and
// ready to be moved; false with the reason (or the cancel) in result.
bool WriteHiddenFile(const std::filesystem::path &folder, std::string_view bytes,
                     const std::function<bool()> &bCancel, std::optional<PartialFile> &file, std::string &temp,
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
    // The bytes go to a hidden file of their own first: a program ended in
    // the middle of the write leaves that, never a file under the
    // recording's name that looks whole.
    temp = (folder / ".hvrec-XXXXXX.part").string();
    const int fd = ::mkostemps(temp.data(), 5, O_CLOEXEC);
    if (fd < 0) {
        result.strReason = ErrnoText("create");
        return false;
    }
    file.emplace(fd, temp);
    ::fchmod(fd, 0644);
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
    if (::fdatasync(file->Fd()) != 0 && errno != EINVAL) {
        result.strReason = ErrnoText("sync");
        return false;
    }
    if (!file->Close()) {
        result.strReason = ErrnoText("close");
        return false;
    }
    return true;
}

} // namespace

NewFileResult WriteNewFile(const std::filesystem::path &folder, const std::string &stem, const std::string &ext,
                           std::string_view bytes, const std::function<bool()> &bCancel)
{
    NewFileResult result;
    std::optional<PartialFile> file;
    std::string temp;
    if (!WriteHiddenFile(folder, bytes, bCancel, file, temp, result))
        return result;
    // Another writer may take the free name between the look and the move;
    // the move never replaces a file, and the next name is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path = FreeFilePath(folder, stem, ext);
        if (MoveWithoutReplacing(temp, path)) {
            file->Moved();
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
    std::optional<PartialFile> file;
    std::string temp;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!WriteHiddenFile(folder, bytes, bCancel, file, temp, result))
        return result;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        result.strReason = ErrnoText("move");
        return result;
    }
    file->Moved();
    result.bOk = true;
    result.path = path;
    return result;
}
