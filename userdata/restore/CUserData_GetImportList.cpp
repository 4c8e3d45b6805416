#include "CUserData_GetImportList.h"

#include "CQDBManager.h"
#include "IUserDataRestoreHost.h"
#include "MemoCsvBatches.h"
#include "UserDataBackupSizes.h"
#include "addressbook_export.h"
#include "daily_log.h"
#include "memo_backup_files.h"
#include "memo_message_queries.h"
#include "restore_address.h"
#include "restore_records.h"

#include <algorithm>
#include <optional>
#include <vector>


namespace {

constexpr char kPriAddressWhere[] = "CUserData_GetImportList::Import_PriAddress()";
constexpr char kPriCallMemoWhere[] = "CUserData_GetImportList::Import_PriCallMemo()";
constexpr char kTodoMemoWhere[] = "CUserData_GetImportList::Import_TodoMemo()";

// The rows of a kind are logged a block at a time, not a statement at a
// time: a line for the first and the last record, and one for each block
// stored in between.
constexpr size_t kRowsPerLogLine = 1000;

class CRowsLog {
public:
    CRowsLog(CDailyLog &log, const char *where) : m_log(log), m_where(where) {}
    // After record i (0-based) was stored or skipped, bLast when no record
    // follows; nLost so far; describe() tells the record, for the first and
    // the last.
    template <class Describe> void After(size_t i, bool bLast, int nLost, const Describe &describe)
    {
        const size_t n = i + 1;
        if (i == 0 || bLast)
            m_log.WriteF("%s %s 레코드 %zu: %s", m_where, i == 0 ? "첫" : "마지막", n, describe().c_str());
        else if (n % kRowsPerLogLine == 0)
            m_log.WriteF("%s 레코드 %zu, 실패=%d", m_where, n, nLost);
    }

private:
    CDailyLog &m_log;
    const char *m_where;
};

// The records of a downloaded file a batch at a time, each read away from
// the window's thread: the rows stored of a batch are let go before the
// next is read, so memory holds a few thousand records whatever the file
// holds. The file is read once; only a record that asks the service for
// something has it read through first (WholeFileReads).
class CRecordBatches {
public:
    static constexpr size_t kRecordsPerBatch = 2000;

    explicit CRecordBatches(IUserDataRestoreHost &host)
        : m_host(host), m_limits(UserDataBackupReadLimits()), m_file(m_limits, host.Log())
    {
    }

    // 0, or what the reader answered.
    int Open(const std::string &strFilePath, int nRecordFields)
    {
        m_strFilePath = strFilePath;
        m_nRecordFields = nRecordFields;
        int nRet = 0;
        m_host.RunAside([&] { nRet = m_file.Open(strFilePath, nRecordFields); });
        return nRet;
    }
    bool AtEnd() const { return m_file.AtEnd(); }
    // The index of the next batch's first record.
    size_t Handed() const { return m_file.Handed(); }
    // The next batch, in place of the one before; null when the file does
    // not read on (past a limit, or no longer readable): nothing of it may
    // stay.
    const ImportRows *Next()
    {
        int nRet = 0;
        m_host.RunAside([&] { nRet = m_file.Next(kRecordsPerBatch, m_batch); });
        return nRet == 0 ? &m_batch : nullptr;
    }
    // Whether the whole file reads within the limits, read through once on
    // the first asking. What the service is asked cannot be taken back: a
    // file that breaks a limit further on must ask it nothing, as when its
    // records were all read before the first was stored.
    bool WholeFileReads()
    {
        if (!m_nWholeRead) {
            int nRet = 0;
            m_host.RunAside([&] {
                CMemoCsvBatches whole(m_limits, m_host.Log());
                ImportRows batch;
                nRet = whole.Open(m_strFilePath, m_nRecordFields);
                while (nRet == 0 && !whole.AtEnd())
                    nRet = whole.Next(kRecordsPerBatch, batch);
            });
            m_nWholeRead = nRet;
        }
        return *m_nWholeRead == 0;
    }

private:
    IUserDataRestoreHost &m_host;
    const SpreadsheetLimits m_limits;
    CMemoCsvBatches m_file;
    ImportRows m_batch;
    std::string m_strFilePath;
    int m_nRecordFields = 0;
    std::optional<int> m_nWholeRead;
};

} // namespace

template <class StoreRecord>
int CUserData_GetImportList::StoreRecords(const std::string &strFilePath, int nRecordFields, const char *where,
                                          const StoreRecord &storeRecord)
{
    CRecordBatches batches(m_host);
    if (batches.Open(strFilePath, nRecordFields) != 0)
        return kRestoreFileUnread;
    CQDBManager &db = m_host.Db();
    // One transaction: a program ended in the middle leaves none of the
    // rows, so the table stays empty and the next login restores the whole
    // copy again. A part of it would count as the user's own data, never be
    // restored, and go up over the server's copy with the next backup. A
    // file that does not read to its end leaves none of them either. A
    // refused row is still skipped on its own.
    CDbTransaction tx(db, where);
    // A batch the engine would not begin stores nothing and asks the
    // service nothing: the kind stays unrestored for the next login.
    if (!tx.Begun())
        return kRestoreMemosUncommitted;
    const CDbQuietRows quiet(db);
    CRowsLog rowsLog(m_host.Log(), where);
    int nLost = 0;
    while (!batches.AtEnd()) {
        const size_t nFirst = batches.Handed();
        const ImportRows *pBatch = batches.Next();
        if (!pBatch)
            return kRestoreFileUnread;
        for (size_t j = 0; j < pBatch->size(); ++j) {
            const bool bLast = j + 1 == pBatch->size() && batches.AtEnd();
            if (!storeRecord((*pBatch)[j], nFirst + j, bLast, rowsLog, nLost, batches))
                return kRestoreFileUnread;
        }
    }
    if (!tx.Commit())
        return kRestoreMemosUncommitted;
    m_host.Log().WriteF("%s 레코드=%zu, 실패=%d", where, batches.Handed(), nLost);
    return nLost == 0 ? kRestoreOk : kRestoreMemosLost;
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
    if (!tx.Begun())
        return kRestoreBookUncommitted;
    int nImported = 0;
    {
        // The import logs its own lines for the book, not a statement an
        // entry.
        const CDbQuietRows quiet(m_host.Db());
        nImported = m_host.ImportWorkDatabase();
    }
    if (!tx.Commit())
        return kRestoreBookUncommitted;
    return nImported;
}

int CUserData_GetImportList::Import_PriCallMemo(const std::string &strFilePath)
{
    CQDBManager &db = m_host.Db();
    // The next local number, read from the table and counted on while only
    // memos of no call are stored. A private memo of a call takes its local
    // number from the same range (the service's memo of a call is stored
    // here under the next number too), so the count is read again after
    // each: a memo of no call never gets a number that another memo holds.
    std::optional<int64_t> llNextNo;
    // The next local number; none when none could be had.
    const auto nextNo = [&]() -> std::optional<int64_t> {
        if (!llNextNo) {
            int64_t llFirst = 0;
            if (db.CallMemo_GetNewCallMemoNo(llFirst) != DBRET_OK)
                return std::nullopt;
            llNextNo = llFirst;
        }
        if (*llNextNo < kMemoLocalNoFirst || *llNextNo >= kMemoLocalNoEnd)
            return std::nullopt;
        return *llNextNo;
    };
    // One memo of a call, made at the service: false when it was skipped.
    const auto storeAtService = [&](const CCallMemoTbData &memo) {
        int64_t llNewNo = 0;
        const int nRet = m_host.NewCallMemo(memo, &llNewNo);
        llNextNo.reset();
        if (nRet != 0)
            return false;
        return memo.m_strInsTime.empty() || db.CallMemo_Mod_InsTime(llNewNo, memo.m_strInsTime) == DBRET_OK;
    };
    // The memos of no call wait to be stored together, with the call title
    // built from the record (the text index takes each memo once, and the
    // memos of a block at once). A block that is refused is stored a memo
    // at a time, each under the number the table gives it then, and each
    // refused one is lost on its own; a memo past the local numbers is
    // skipped.
    constexpr size_t kMemosPerBlock = 128;
    std::vector<CCallMemoTbData> waiting;
    int64_t llLastStoredNo = 0;
    const auto storeWaiting = [&](int &nLost) {
        size_t nNumbered = 0;
        if (const std::optional<int64_t> llFirst = nextNo())
            nNumbered = static_cast<size_t>(std::min<int64_t>(kMemoLocalNoEnd - *llFirst, waiting.size()));
        nLost += static_cast<int>(waiting.size() - nNumbered);
        waiting.resize(nNumbered);
        for (size_t i = 0; i < nNumbered; ++i)
            waiting[i].m_llCallMemoNo = *llNextNo + static_cast<int64_t>(i);
        if (!waiting.empty() && m_host.AddLocalCallMemos(waiting)) {
            *llNextNo += static_cast<int64_t>(nNumbered);
            llLastStoredNo = waiting.back().m_llCallMemoNo;
        } else {
            for (CCallMemoTbData &memo : waiting) {
                llNextNo.reset();
                const std::optional<int64_t> llNo = nextNo();
                if (llNo) {
                    memo.m_llCallMemoNo = *llNo;
                    if (m_host.AddLocalCallMemo(memo)) {
                        llLastStoredNo = *llNo;
                        continue;
                    }
                }
                ++nLost;
            }
            llNextNo.reset();
        }
        waiting.clear();
    };
    return StoreRecords(strFilePath, kCallMemoFieldCount, kPriCallMemoWhere,
                        [&](const RestoreFields &record, size_t i, bool bLast, CRowsLog &rowsLog, int &nLost,
                            CRecordBatches &batches) {
                            CCallMemoTbData memo = CallMemoFromRecord(record);
                            if (memo.m_llCallLogNo > 0 && !batches.WholeFileReads())
                                return false;
                            if (memo.m_llCallLogNo > 0 && !m_host.CallKnown(memo.m_llCallLogNo))
                                memo.m_llCallLogNo = 0;
                            if (memo.m_llCallLogNo > 0) {
                                // The memos before it go first, in the file's
                                // order.
                                storeWaiting(nLost);
                                if (!storeAtService(memo))
                                    ++nLost;
                            } else {
                                if (memo.m_strInsTime.empty())
                                    memo.m_strInsTime = memo.m_strModTime = m_host.NowText();
                                if (memo.m_strModTime.empty())
                                    memo.m_strModTime = memo.m_strInsTime;
                                waiting.push_back(memo);
                                // A line of the log tells what is stored so
                                // far.
                                const bool bLogged = i == 0 || bLast || (i + 1) % kRowsPerLogLine == 0;
                                if (waiting.size() == kMemosPerBlock || bLogged) {
                                    llLastStoredNo = 0;
                                    storeWaiting(nLost);
                                    memo.m_llCallMemoNo = llLastStoredNo;
                                }
                            }
                            rowsLog.After(i, bLast, nLost, [&] {
                                return StringFormat("nCallMemoNo=%lld, nCallLogNo=%lld",
                                                    static_cast<long long>(memo.m_llCallMemoNo),
                                                    static_cast<long long>(memo.m_llCallLogNo));
                            });
                            return true;
                        });
}

int CUserData_GetImportList::Import_TodoMemo(const std::string &strFilePath)
{
    const TodoRestoreScreen screen{m_host.WorkAreaWidth(), m_host.WorkAreaHeight(), m_host.Now(), m_host.NowText()};
    return StoreRecords(strFilePath, kTodoFieldCount, kTodoMemoWhere,
                        [&](const RestoreFields &record, size_t i, bool bLast, CRowsLog &rowsLog, int &nLost,
                            CRecordBatches &) {
                            CTodoMemoTbData memo = TodoMemoFromRecord(record, screen);
                            if (m_host.Db().TodoMemo_Add(&memo) != DBRET_OK)
                                ++nLost;
                            rowsLog.After(i, bLast, nLost,
                                          [&] { return StringFormat("nTodoMemoNo=%d", memo.m_nTodoMemoNo); });
                            return true;
                        });
}
