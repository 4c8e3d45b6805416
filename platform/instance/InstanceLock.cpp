/*
 * Turns a lock name into a file name, opens that file in the run-time folder and tries once,
 * without waiting, for an exclusive flock on it. An open descriptor after construction means that
 * the lock is held; a refused one is closed again. The query for another holder is just such a
 * lock, dropped at once.
 */
#include "InstanceLock.h"

#include "RuntimeFolder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// Longest file name most Linux file systems take.
constexpr std::size_t kMaxFileName = 255;

bool IsPlainNameByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

int OpenLockFile(const std::string &name)
{
    const std::optional<std::string> folder = HalvickRuntimeFolder();
    const std::optional<std::string> fileName = InstanceLockFileName(name);
    if (!folder || !fileName)
        return -1;
    const std::string path = *folder + "/" + *fileName;
    // No O_EXCL: the file left by an earlier run is opened again.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

std::optional<std::string> InstanceLockFileName(const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string fileName;
    for (const unsigned char c : name) {
        // Dots are escaped too, so that no name can spell "." or "..".
        if (IsPlainNameByte(c)) {
            fileName += static_cast<char>(c);
        } else {
            fileName += '%';
            // High half first: '/' is 0x2F and becomes "%2F".
            fileName += kHex[c >> 4];
            fileName += kHex[c & 0xF];
        }
    }
    fileName += ".lock";
    if (fileName.size() > kMaxFileName)
        return std::nullopt;
    return fileName;
}

CInstanceLock::CInstanceLock(const std::string &name) : m_fd(OpenLockFile(name))
{
    if (m_fd.get() < 0)
        return;
    int result;
    do {
        result = ::flock(m_fd.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    // errno is read before Close, which may change it. Other errors leave both answers false.
    m_bAnotherRunning = errno == EWOULDBLOCK;
    m_fd.Close();
}

bool IsInstanceHeldByAnother(const std::string &name)
{
    return CInstanceLock(name).IsAnotherRunning();
}
