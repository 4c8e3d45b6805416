/*
 * Runs one backup from the change test to the stored result. The current and stored change texts
 * decide which kinds are taken, each taken kind is written to its own temporary file, and the
 * files go to the server in a single upload. The current texts are stored only after that upload
 * returns 0, so a failed run leaves the next comparison as it was. The checks of settings and
 * client come before the database is read.
 */
#include "UserDataBackupProcess.h"

#include "CQDBManager.h"
#include "UserDataChangeTest.h"
#include "addressbook_export.h"
#include "daily_log.h"
#include "memo_backup_files.h"

#include <filesystem>
#include <system_error>

namespace {

// kind must be 0 to 2, in the order of UserDataKindIndex. Each text has one %d, filled with the
// writer's result.
const char *WriterFailureText(int kind)
{
    static const char *const texts[] = {"개인주소록 서버백업 실패했습니다.\n(백업파일 생성 실패)\n에러번호=%d",
                                        "개인통화메모 서버백업 실패했습니다.\n(백업파일 생성 실패)\n에러번호=%d",
                                        "Todo메모 서버백업 실패했습니다.\n(백업파일 생성 실패)\n에러번호=%d"};
    return texts[kind];
}

} // namespace

// Passes on the writer's own result; -1 also stands for an unknown kind or a failed to-do query.
// The to-do writer takes a ready list, so its rows are fetched here first.
int WriteUserDataKind(CQDBManager &db, int kind, const std::string &path, CDailyLog &log)
{
    switch (kind) {
    case kUdAddress:
        return SaveAsCsv_PriAddress(path, db, log);
    case kUdCallMemo:
        return SaveAsCsv_PriCallMemo(path, db, log);
    case kUdTodo: {
        CTodoMemoTbDataList list;
        if (db.TodoMemo_GetList(list) != DBRET_OK)
            return -1;
        return SaveAsCsv_TodoMemo(path, list, log);
    }
    default:
        return -1;
    }
}

int RunUserDataBackup(UserDataBackupDeps &deps, bool bForce, bool bSkipIfEmpty, bool bShowMessage)
{
    CDailyLog &log = deps.log;
    if (deps.settings.bNoVersionServer) {
        log.Write("CHalvickDlg::UserDataServer_BackupProcess() 버전서버 비연동.");
        return 0;
    }
    log.WriteF("CHalvickDlg::UserDataServer_BackupProcess() bForce=%d, bSkipIfEmpty=%d, UseUserDataBackup=%d",
               bForce ? 1 : 0, bSkipIfEmpty ? 1 : 0, deps.nUseUserDataBackup);
    // Forcing gets past this option but not past the service switch below.
    if (deps.nUseUserDataBackup != 1 && !bForce)
        return 1;
    if (!deps.bServiceEnable3)
        return 2;

    CUserDataServerManager manager(deps.transport, deps.settings, log);
    int nErrDetail = 0;
    if (const int nInit = manager.Init(deps.llMiSeqNo, deps.strUserId, nErrDetail); nInit != 0) {
        log.WriteF("CHalvickDlg::UserDataServer_BackupProcess() ERROR. UserDataServerManager.Init() nRet=%d, "
                   "nErrDetail=%d",
                   nInit, nErrDetail);
        return -101;
    }

    // Taken before the files are written, so a change made meanwhile that moves the time or count
    // still differs at the next run.
    const UserDataChangeTexts now = ComputeChangeTexts(deps.db);
    const UserDataChangeTexts stored = LoadStoredChangeTexts(deps.db, deps.strUserId);
    const BackupChoice choice = ChooseBackupKinds(now, stored, bForce, bSkipIfEmpty);
    for (int k = 0; k < kUdKindCount; ++k)
        log.WriteF("CHalvickDlg::UserDataServer_BackupProcess() %s 백업필요=%d, 건수=%d%s", UserDataKindName(k),
                   choice.take[k] ? 1 : 0, now.counts[k],
                   choice.keptServerCopy[k] ? " (로컬 데이터 없음, 서버 사본 유지)" : "");

    std::string paths[kUdKindCount];
    std::array<bool, kUdKindCount> storeText{};
    int nTaken = 0;
    int nWritten = 0;
    for (int k = 0; k < kUdKindCount; ++k) {
        // A kind left out is marked from the start, a taken one only once its file is written.
        // With two taken and one failing, nTaken is 2 and nWritten 1, and the upload goes on with
        // the remaining file.
        storeText[k] = !choice.take[k];
        if (!choice.take[k])
            continue;
        ++nTaken;
        std::string path = manager.NewTempFile(".csv.dat");
        // -2 reports that no temporary file could be had; the writer is not called then.
        const int nRet = path.empty() ? -2 : deps.writeKind(k, path);
        if (nRet != 0) {
            log.WriteF("CHalvickDlg::UserDataServer_BackupProcess() ERROR. %s 백업파일 생성 실패. nRet=%d",
                       UserDataKindName(k), nRet);
            if (bShowMessage && deps.showMessage)
                deps.showMessage(StringFormat(WriterFailureText(k), nRet));
            continue;
        }
        paths[k] = std::move(path);
        storeText[k] = true;
        ++nWritten;
    }
    if (nTaken == 0) {
        log.Write("CHalvickDlg::UserDataServer_BackupProcess() 백업 불필요(개인주소록, 개인통화메모, Todo메모 모두 "
                  "변경 없음).");
        return 11;
    }
    if (nWritten == 0) {
        log.Write("CHalvickDlg::UserDataServer_BackupProcess() ERROR. 백업파일을 하나도 만들지 못함.");
        return kBackupAllWritersFailed;
    }

    // A kind without a file is passed as an empty path.
    const int nRet = manager.Backup_toServer(paths[kUdAddress], paths[kUdCallMemo], paths[kUdTodo], nErrDetail);
    if (!manager.KeepsFiles()) {
        for (const std::string &path : paths) {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove(path, ec);
        }
    }
    if (nRet == 0) {
        // A kind whose file could not be written keeps its old text, so the
        // next run tries it again.
        StoreChangeTexts(deps.db, deps.strUserId, now, storeText);
        log.Write("CHalvickDlg::UserDataServer_BackupProcess() 백업 완료.");
        return 0;
    }
    // -703 to -701 count as encryption failures, every other nonzero result as an upload failure:
    // -702 returns -201, -704 returns -202.
    const bool bEncryption = nRet >= -703 && nRet <= -701;
    const std::string text =
        StringFormat(bEncryption ? "서버백업 실패했습니다.\n(백업파일 암호화 실패)\n에러번호=%d, 에러상세번호=%d"
                                 : "서버백업 실패했습니다.\n(백업파일 업로드 실패)\n에러번호=%d, 에러상세번호=%d",
                     nRet, nErrDetail);
    log.WriteF("CHalvickDlg::UserDataServer_BackupProcess() ERROR. Backup_toServer() nRet=%d, nErrDetail=%d", nRet,
               nErrDetail);
    if (bShowMessage && deps.showMessage)
        deps.showMessage(text);
    return bEncryption ? -201 : -202;
}
