/*
 * Decides after a login, kind by kind, whether local data is filled from the server copy, then
 * runs either the imports or a backup check. A stored mark per user and kind says that the kind is
 * settled. Unmarked kinds are counted locally, downloaded into a scratch folder and tested for
 * records. All downloads come before the first import, and the backup check runs only when every
 * kind was found marked.
 */
#include "UserDataSyncCheck.h"

#include "CDecryptedBackupFolder.h"
#include "CQDBManager.h"
#include "IUserDataRestore.h"
#include "UserDataChangeTest.h"
#include "daily_log.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kPersonalBook = 1;
constexpr int kCallMemoTypePrivate = 1;
// The download found no server copy: the server answered with nothing.
constexpr int kDecryptEmptyFile = -403;
constexpr int kDownloadDecryptFailed = -802;

std::string MarkName(int kind)
{
    return std::string("SyncCheck_") + UserDataKindName(kind);
}

// Returns the database's code, which the caller must test before trusting the count: the count is
// zeroed first, so a failed query may look like an empty table.
int CountLocal(CQDBManager &db, int kind, int &count)
{
    count = 0;
    switch (kind) {
    case kUdAddress:
        return db.Address_GetCount(kPersonalBook, -1, &count);
    case kUdCallMemo:
        return db.CallMemo_GetCount(kCallMemoTypePrivate, count);
    default:
        return db.TodoMemo_GetCount(count);
    }
}

} // namespace

int UserDataServer_hasUserData(const std::string &path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return -1;
    char buffer[1000] = {};
    const size_t n = std::fread(buffer, 1, 999, file.get());
    // The first CR LF at offset 10 or later decides: found at 10 it gives -2, found at 25 it gives
    // 0. Pairs starting before offset 10 are not looked at, and none within the 999 bytes read
    // gives -2.
    for (size_t i = 10; i + 1 < n; ++i)
        if (buffer[i] == '\r' && buffer[i + 1] == '\n')
            return i > 10 ? 0 : -2;
    return -2;
}

void RunUserDataSyncCheck(UserDataSyncDeps &deps)
{
    CDailyLog &log = deps.log;
    if (deps.bNoVersionServer) {
        log.Write("CHalvickDlg::UserDataServer_SyncCheck() 버전서버 비연동.");
        return;
    }
    log.WriteF("CHalvickDlg::UserDataServer_SyncCheck() UseUserDataBackup=%d", deps.nUseUserDataBackup);
    if (deps.nUseUserDataBackup != 1) {
        // With the backup off, all kinds are marked as settled. If it is switched on later and the
        // marks still stand, the check goes straight to the backup and restores nothing.
        for (int k = 0; k < kUdKindCount; ++k)
            deps.db.SysConfig_Set(deps.strUserId, kSyncMarkGroup, MarkName(k), "1");
        return;
    }

    // Lives until the function returns, because the imports at the end read the files whose paths
    // restorePath keeps.
    CDecryptedBackupFolder scratch(deps.strTempBase);
    if (deps.bKeepFiles)
        scratch.Keep();
    bool bNeedBackup = true;
    std::string restorePath[kUdKindCount];
    for (int k = 0; k < kUdKindCount; ++k) {
        std::string mark;
        // A mark that cannot be read counts as missing, so the kind is examined again.
        if (deps.db.SysConfig_Get(deps.strUserId, kSyncMarkGroup, MarkName(k), mark) == DBRET_OK && mark == "1")
            continue;
        // One unmarked kind holds back the backup check for this whole run, even when the kind
        // gets its mark further down.
        bNeedBackup = false;
        int count = 0;
        const int nCountRet = CountLocal(deps.db, k, count);
        log.WriteF("CHalvickDlg::UserDataServer_SyncCheck() %s 미확인. 로컬건수=%d (nRet=%d)", UserDataKindName(k), count,
                   nCountRet);
        // Only a table known to be empty goes on to the download; a failed count is treated like
        // existing rows.
        if (nCountRet != DBRET_OK || count != 0)
            continue;
        std::string path;
        int nErrDetail = 0;
        const int nDown = deps.downloadFile(UserDataKindName(k), scratch, path, nErrDetail);
        log.WriteF("CHalvickDlg::UserDataServer_SyncCheck() UserDataServer_DownloadFile(%s) nRet=%d, nErrDetail=%d",
                   UserDataKindName(k), nDown, nErrDetail);
        // Only a definite answer marks the kind: a copy that was read, or a
        // server that holds none. Anything else is tried at the next login,
        // so a passing failure never leaves the server copy unrestored.
        if (nDown == kDownloadDecryptFailed && nErrDetail == kDecryptEmptyFile) {
            deps.db.SysConfig_Set(deps.strUserId, kSyncMarkGroup, MarkName(k), "1");
            continue;
        }
        if (nDown != 0)
            continue;
        const int nHas = UserDataServer_hasUserData(path);
        log.WriteF("CHalvickDlg::UserDataServer_SyncCheck() UserDataServer_hasUserData(%s) nRet=%d",
                   UserDataKindName(k), nHas);
        // A result of -1 takes neither branch: without a restore or a mark, the kind is examined
        // again next time.
        if (nHas == 0)
            restorePath[k] = path;
        else if (nHas == -2)
            deps.db.SysConfig_Set(deps.strUserId, kSyncMarkGroup, MarkName(k), "1");
    }

    const bool bAnyRestore = !restorePath[0].empty() || !restorePath[1].empty() || !restorePath[2].empty();
    if (!bAnyRestore) {
        log.WriteF("CHalvickDlg::UserDataServer_SyncCheck() bIsNeedBackup=%d", bNeedBackup ? 1 : 0);
        if (bNeedBackup) {
            log.Write("CHalvickDlg::UserDataServer_SyncCheck() bIsNeedBackup=TRUE. "
                      "UserDataServer_BackupProcess(FALSE, TRUE) 호출함.");
            deps.backupCheck();
        }
        return;
    }

    const auto restored = [&](int kind, int nRet, const std::function<void()> &reload) {
        log.WriteF("CHalvickDlg::UserDataServer_SyncCheck() %s 복원 nRet=%d", UserDataKindName(kind), nRet);
        if (nRet != 0)
            return; // unmarked: the next login tries again
        // The mark follows a successful import and precedes the reload, so a callback already
        // finds the kind settled.
        deps.db.SysConfig_Set(deps.strUserId, kSyncMarkGroup, MarkName(kind), "1");
        if (reload)
            reload();
    };
    if (!restorePath[kUdCallMemo].empty())
        restored(kUdCallMemo, deps.restore.Import_PriCallMemo(restorePath[kUdCallMemo]), deps.callMemosRestored);
    if (!restorePath[kUdTodo].empty())
        restored(kUdTodo, deps.restore.Import_TodoMemo(restorePath[kUdTodo]), deps.todosRestored);
    if (!restorePath[kUdAddress].empty())
        restored(kUdAddress, deps.restore.Import_PriAddress(deps.strUserId, restorePath[kUdAddress]),
                 deps.addressRestored);
}
