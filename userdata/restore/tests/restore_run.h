// The login's check of the user's backups as a program runs it, for the
// tests that end it in the middle: the server's copy of each kind is a
// local file, handed to the check as if downloaded and decrypted into its
// private scratch folder, and the restores are the real ones.
#pragma once

#include "CDecryptedBackupFolder.h"
#include "CQDBManager.h"
#include "CUserData_GetImportList.h"
#include "IUserDataRestore.h"
#include "UserDataSyncCheck.h"
#include "daily_log.h"
#include "fake_restore_host.h"

#include <fstream>
#include <iterator>
#include <string>

namespace restore_run {

class Restores final : public IUserDataRestore {
public:
    explicit Restores(IUserDataRestoreHost &host) : m_restore(host) {}
    int Import_PriAddress(const std::string &strUserId, const std::string &path) override
    {
        return m_restore.Import_PriAddress(strUserId, path);
    }
    int Import_PriCallMemo(const std::string &path) override { return m_restore.Import_PriCallMemo(path); }
    int Import_TodoMemo(const std::string &path) override { return m_restore.Import_TodoMemo(path); }

private:
    CUserData_GetImportList m_restore;
};

// The check after a login, with the server holding a copy of the to-do
// memos only (the file todoCopy, already decrypted).
inline void RunSyncCheck(CQDBManager &db, CDailyLog &log, const std::string &strUser, const std::string &todoCopy,
                         const std::string &scratchBase, const std::string &workDbPath)
{
    FakeRestoreHost host(&db, workDbPath);
    Restores restores(host);
    UserDataSyncDeps deps{db, log, restores, strUser, false, false, scratchBase, 1, nullptr, nullptr, nullptr, nullptr,
                          nullptr};
    deps.downloadFile = [&](const std::string &kind, CDecryptedBackupFolder &scratch, std::string &path,
                            int &nErrDetail) {
        nErrDetail = 0;
        if (kind != "TodoMemo")
            return -601; // no answer: the kind is tried at the next login
        path = scratch.NewFile(".csv");
        std::ifstream in(todoCopy, std::ios::binary);
        std::ofstream(path, std::ios::binary) << std::string(std::istreambuf_iterator<char>(in), {});
        return 0;
    };
    deps.backupCheck = [] {};
    RunUserDataSyncCheck(deps);
}

} // namespace restore_run
