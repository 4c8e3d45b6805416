/*
 * Writes a block of bytes to a new file without replacing an existing one. WriteNewFile makes the
 * folder if needed, claims a free name with an exclusive create, then writes in pieces and asks
 * about cancellation before each. From the create on, a PartialFile owns the descriptor, so an
 * early return removes the unfinished file and only a successful close keeps it.
 */
#include "new_file_writer.h"

#include "record_file_names.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPiece = 256 * 1024;

// The descriptor of a file being written; removes the file unless kept.
class PartialFile {
public:
    PartialFile(int fd, std::filesystem::path path) : m_fd(fd), m_path(std::move(path)) {}
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;
    ~PartialFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_bKeep)
            ::unlink(m_path.c_str());
    }
    int Fd() const { return m_fd; }
    // Closes the file; false (and the file goes) when the close failed.
    bool CloseAndKeep()
    {
        const int fd = m_fd;
        // Given up before the close, so the destructor cannot close the same descriptor number a
        // second time, whatever close returns.
        m_fd = -1;
        if (::close(fd) != 0)
            return false;
        m_bKeep = true;
        return true;
    }

private:
    int m_fd;
    std::filesystem::path m_path;
    bool m_bKeep = false;
};

std::string ErrnoText(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

} // namespace

NewFileResult WriteNewFile(const std::filesystem::path &folder, const std::string &stem, const std::string &ext,
                           std::string_view bytes, const std::function<bool()> &bCancel)
{
    NewFileResult result;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // Asks again instead of relying on ec, so a folder that another process made in the
        // meantime still counts.
        if (!std::filesystem::is_directory(folder, ec)) {
            result.strReason = "folder cannot be made: " + ec.message();
            return result;
        }
    }
    int fd = -1;
    std::filesystem::path path;
    // Another writer may take the free name between the look and the
    // create; the exclusive create notices and the next name is tried.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        path = FreeFilePath(folder, stem, ext);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) {
            result.strReason = ErrnoText("open");
            return result;
        }
    }
    if (fd < 0) {
        result.strReason = "no free name";
        return result;
    }
    // Constructed only once the create has succeeded, so a failed open never unlinks a file that
    // was already there.
    PartialFile file(fd, path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (bCancel && bCancel()) {
            result.bCancelled = true;
            result.strReason = "cancelled";
            return result;
        }
        // With 600 KiB to write, the requests are for 256, 256 and 88 KiB. A short write advances
        // done only by what was taken, and the next pass resumes there.
        const std::size_t want = std::min(kPiece, bytes.size() - done);
        const ssize_t n = ::write(file.Fd(), bytes.data() + done, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result.strReason = ErrnoText("write");
            return result;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!file.CloseAndKeep()) {
        result.strReason = ErrnoText("close");
        return result;
    }
    result.bOk = true;
    result.path = path;
    return result;
}
