#include "DatabaseBackup.h"

#include "CppSQLite3.h"
#include "PrivateFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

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

    // Made 0600; SQLite takes an empty file as an empty database and fills
    // it, with its journal beside it: the copy has a name beside the newest
    // one until it takes that name.
    fileutil::PrivateTempFile copy(newest, "", fileutil::TempPlace::Beside);
    if (!copy.Written())
        return {BackupOutcome::Status::CopyFailed, std::string("temporary file: ") + std::strerror(copy.Error())};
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
    if (!copy.MoveOver(newest))
        return {BackupOutcome::Status::CopyFailed, Errno("rename")};
    return {};
}

int RemoveUnfinishedBackupCopies(const std::string &folder)
{
    return folder.empty() ? 0 : fileutil::RemoveTempLeftovers(folder + "/" + kBackupFileNewest);
}
