#include "DatabaseBackup.h"

#include "CppSQLite3.h"
#include "PrivateFiles.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Removes the temporary copy unless it was moved into place.
class TempCopy {
public:
    explicit TempCopy(std::string path) : m_path(std::move(path)) {}
    ~TempCopy()
    {
        if (!m_bKept)
            ::unlink(m_path.c_str());
    }
    TempCopy(const TempCopy &) = delete;
    TempCopy &operator=(const TempCopy &) = delete;
    const std::string &Path() const { return m_path; }
    void Keep() { m_bKept = true; }

private:
    std::string m_path;
    bool m_bKept = false;
};

std::string Errno(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

BackupOutcome WriteRotatedBackup(CppSQLite3DB &db, const std::string &folder)
{
    if (folder.empty() || !fileutil::CreatePrivateFolders(folder))
        return {BackupOutcome::Status::FolderFailed, Errno("folder")};

    const std::string newest = folder + "/" + kBackupFileNewest;
    const std::string second = folder + "/" + kBackupFileSecond;
    const std::string oldest = folder + "/" + kBackupFileOldest;

    // mkstemp makes the file 0600; SQLite takes an empty file as an empty
    // database and fills it.
    std::string pattern = newest + ".tmp.XXXXXX";
    const fileutil::UniqueFd fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        return {BackupOutcome::Status::CopyFailed, Errno("temporary file")};
    TempCopy copy(pattern);
    try {
        db.backupTo(copy.Path());
    } catch (const CppSQLite3Exception &e) {
        return {BackupOutcome::Status::CopyFailed, e.what()};
    }

    // Missing older copies are normal (the first backups); other failures of
    // the shift are not worth losing the new copy for.
    ::unlink(oldest.c_str());
    std::rename(second.c_str(), oldest.c_str());
    std::rename(newest.c_str(), second.c_str());
    if (std::rename(copy.Path().c_str(), newest.c_str()) != 0)
        return {BackupOutcome::Status::CopyFailed, Errno("rename")};
    copy.Keep();
    fileutil::SyncFolder(folder);
    return {};
}
