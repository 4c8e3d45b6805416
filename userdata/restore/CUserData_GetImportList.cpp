#include "CUserData_GetImportList.h"

#include "CQDBManager.h"
#include "IUserDataRestoreHost.h"
#include "UserDataBackupSizes.h"
#include "addressbook_export.h"
#include "daily_log.h"
#include "memo_backup_files.h"
#include "memo_message_queries.h"
#include "restore_address.h"
#include "restore_records.h"


namespace {

constexpr char kPriAddressWhere[] = "CUserData_GetImportList::Import_PriAddress()";
constexpr char kPriCallMemoWhere[] = "CUserData_GetImportList::Import_PriCallMemo()";
constexpr char kTodoMemoWhere[] = "CUserData_GetImportList::Import_TodoMemo()";

} // namespace

int CUserData_GetImportList::ReadAside(const std::string &strFilePath, int nRecordFields, ImportRows &records)
{
    int nRet = 0;
    m_host.RunAside([&] {
        nRet = LoadFromCsv_Memo(strFilePath, nRecordFields, records, m_host.Log(), UserDataBackupReadLimits());
    });
    return nRet;
}

int CUserData_GetImportList::Import_PriAddress(const std::string &strUserID, const std::string &strFilePath)
{
    CDailyLog &log = m_host.Log();
    const std::string strWorkDbPath = m_host.WorkDbPath();
    int nWritten = 0;
    m_host.RunAside([&] {
        std::vector<std::vector<std::string>> records;
        // A file that cannot be read leaves the book with its root only.
        LoadFromCsv_Addressbook(strFilePath, records, log, UserDataBackupReadLimits());
        nWritten = WritePriAddressWorkDb(strWorkDbPath, strUserID, records, log);
        log.WriteF("%s 작업 DB 기록 nRet=%d, 레코드=%zu", kPriAddressWhere, nWritten, records.size());
    });
    if (nWritten != kRestoreOk)
        return nWritten;
    // The book's groups and entries stand together: a program ended in the
    // middle of the import leaves none of them, so the book stays empty and
    // the next login restores the whole copy again. A part of it would count
    // as the user's own book, never be restored, and go up over the server's
    // copy with the next backup. An import that stops with its own message
    // keeps what it made, as before.
    CDbTransaction tx(m_host.Db(), kPriAddressWhere);
    const int nImported = m_host.ImportWorkDatabase();
    if (!tx.Commit())
        return kRestoreBookUncommitted;
    return nImported;
}

int CUserData_GetImportList::Import_PriCallMemo(const std::string &strFilePath)
{
    CDailyLog &log = m_host.Log();
    ImportRows records;
    if (ReadAside(strFilePath, kCallMemoFieldCount, records) != 0)
        return kRestoreFileUnread;
    CQDBManager &db = m_host.Db();
    int nLost = 0;
    CDbTransaction tx(db, kPriCallMemoWhere);
    for (const auto &record : records) {
        CCallMemoTbData memo = CallMemoFromRecord(record);
        if (memo.m_llCallLogNo > 0 && !m_host.CallKnown(memo.m_llCallLogNo))
            memo.m_llCallLogNo = 0;
        if (memo.m_llCallLogNo > 0) {
            int64_t llNewNo = 0;
            if (m_host.NewCallMemo(memo, &llNewNo) != 0) {
                ++nLost;
                continue;
            }
            if (!memo.m_strInsTime.empty() && db.CallMemo_Mod_InsTime(llNewNo, memo.m_strInsTime) != DBRET_OK)
                ++nLost;
            continue;
        }
        int64_t llNo = 0;
        if (db.CallMemo_GetNewCallMemoNo(llNo) != DBRET_OK || llNo < kMemoLocalNoFirst || llNo >= kMemoLocalNoEnd) {
            ++nLost;
            continue;
        }
        memo.m_llCallMemoNo = llNo;
        if (memo.m_strInsTime.empty())
            memo.m_strInsTime = memo.m_strModTime = m_host.NowText();
        if (memo.m_strModTime.empty())
            memo.m_strModTime = memo.m_strInsTime;
        m_host.AddLocalCallMemo(memo);
        if (db.CallMemo_Mod_CallTitle(llNo, memo.m_strCallTitle) != DBRET_OK)
            ++nLost;
    }
    if (!tx.Commit())
        return kRestoreMemosUncommitted;
    log.WriteF("%s 레코드=%zu, 실패=%d", kPriCallMemoWhere, records.size(), nLost);
    return nLost == 0 ? kRestoreOk : kRestoreMemosLost;
}

int CUserData_GetImportList::Import_TodoMemo(const std::string &strFilePath)
{
    CDailyLog &log = m_host.Log();
    ImportRows records;
    if (ReadAside(strFilePath, kTodoFieldCount, records) != 0)
        return kRestoreFileUnread;
    const TodoRestoreScreen screen{m_host.WorkAreaWidth(), m_host.WorkAreaHeight(), m_host.Now(), m_host.NowText()};
    int nLost = 0;
    // One transaction: a program ended in the middle leaves none of the
    // rows, so the table stays empty and the next login restores the whole
    // copy again. A part of it would count as the user's own data, never be
    // restored, and go up over the server's copy with the next backup. A
    // refused row is still skipped on its own.
    CDbTransaction tx(m_host.Db(), kTodoMemoWhere);
    for (const auto &record : records) {
        CTodoMemoTbData memo = TodoMemoFromRecord(record, screen);
        if (m_host.Db().TodoMemo_Add(&memo) != DBRET_OK)
            ++nLost;
    }
    if (!tx.Commit())
        return kRestoreMemosUncommitted;
    log.WriteF("CUserData_GetImportList::Import_TodoMemo() 레코드=%zu, 실패=%d", records.size(), nLost);
    return nLost == 0 ? kRestoreOk : kRestoreMemosLost;
}
