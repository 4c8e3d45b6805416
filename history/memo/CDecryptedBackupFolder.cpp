/*
 * Creates a private scratch folder, hands out files inside it and removes it again, and sweeps
 * away the folders that dead processes left. The constructor sweeps the base folder before it
 * makes its own, and the destructor deletes the folder unless Keep() was called. The process
 * number that the constructor writes into the name is what OwnerOf() reads back during a later
 * sweep. An empty m_strFolder means the folder could not be made; NewFile() then returns "".
 */
#include "CDecryptedBackupFolder.h"

#include "UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

constexpr char kPrefix[] = "udbf-";
// Marks a folder kept for diagnosis.
constexpr char kKeptMark[] = ".kept";

// The process number of a folder named "udbf-<pid>-XXXXXX"; 0 for any
// other name (a kept diagnosis folder of an older run is left alone).
pid_t OwnerOf(const std::string &name)
{
    const std::string prefix = kPrefix;
    if (name.rfind(prefix, 0) != 0)
        return 0;
    const std::size_t dash = name.find('-', prefix.size());
    // At most nine digits fit a 32-bit pid_t without overflow, and exactly six characters must
    // follow the second dash. In "udbf-1234-AbCdEf" that dash is at 9 and the size is 16, which is
    // 9 + 7.
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9 || name.size() != dash + 7)
        return 0;
    pid_t pid = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Signal 0 is never delivered, it only tests for the process. A failure with EPERM means the
// process exists, so ESRCH alone counts as gone.
bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

int CDecryptedBackupFolder::RemoveLeftOvers(const std::string &baseFolder)
{
    int nRemoved = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(baseFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = OwnerOf(name);
        if (pid <= 0 || pid == ::getpid())
            continue;
        // Only the user's own folders, never through a link.
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        std::error_code markEc;
        if (!ProcessGone(pid) || std::filesystem::exists(it->path() / kKeptMark, markEc))
            continue;
        // On failure remove_all returns the largest uintmax_t, which is also above 0, so the error
        // code has to be checked as well.
        std::error_code removeEc;
        if (std::filesystem::remove_all(it->path(), removeEc) > 0 && !removeEc)
            ++nRemoved;
    }
    return nRemoved;
}

std::string CDecryptedBackupFolder::DefaultBase()
{
    std::error_code ec;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime, ec))
        return runtime;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : temp.string();
}

CDecryptedBackupFolder::CDecryptedBackupFolder(const std::string &baseFolder)
{
    RemoveLeftOvers(baseFolder);
    std::string pattern = baseFolder;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    // The name is written over the X's in place, so pattern is a real path only after mkdtemp
    // succeeds.
    pattern += kPrefix + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp makes the folder 0700 and fails rather than reuse a name.
    if (::mkdtemp(pattern.data()) != nullptr)
        m_strFolder = pattern;
}

CDecryptedBackupFolder::~CDecryptedBackupFolder()
{
    if (m_strFolder.empty() || m_bKeep)
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_strFolder, ec);
}

std::string CDecryptedBackupFolder::NewFile(const std::string &strExtension)
{
    if (m_strFolder.empty())
        return "";
    std::string path = m_strFolder + "/XXXXXXXX" + strExtension;
    // mkstemps makes the file 0600 with O_EXCL.
    fileutil::UniqueFd fd(::mkstemps(path.data(), static_cast<int>(strExtension.size())));
    return fd.get() >= 0 ? path : "";
}

void CDecryptedBackupFolder::Keep()
{
    m_bKeep = true;
    if (!m_strFolder.empty())
        std::ofstream(m_strFolder + "/" + kKeptMark);
}
