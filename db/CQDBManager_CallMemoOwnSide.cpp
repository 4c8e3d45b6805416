// Class, progress, editor and age of the user's memos that belong to no call.
// Keyed by the user and the memo, so editing one such memo never touches
// another; memos with a call keep theirs per call (CallSideTables).
#include "CQDBManager.h"

namespace {

// DBRET_FAILED, with nothing written, unless the memo is the user's own and
// has no call.
int WriteForOwnMemo(CQDBManager& db, const char* where, int64_t llCallMemoNo, const std::string& sql,
                    const DbParams& params)
{
    // A memo without a call has nCallLogNo 0 in CallMemo, so a count of 0 covers a memo that does
    // not exist, one of another user and one that belongs to a call.
    int count = 0;
    if (db.GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND nCallMemoNo = ? AND nCallLogNo = 0",
                            {db.GetUserID(), llCallMemoNo}, &count) != DBRET_OK)
        return DBRET_SQL_ERROR;
    if (count == 0) {
        db.WriteLog("%s WARN. 통화내역 없는 사용자의 통화메모가 아님. llCallMemoNo=%lld", where,
                    static_cast<long long>(llCallMemoNo));
        return DBRET_FAILED;
    }
    // The UPDATE that follows can only change a row that exists, so one is made first. OR IGNORE
    // leaves an existing row as it is, where OR REPLACE would drop the other columns: after class
    // 3 and then progress 2 are set, the row holds both.
    if (db.ExecQuery_Ret("INSERT OR IGNORE INTO CallMemoOwnSide (szUserID, nCallMemoNo) VALUES (?, ?);",
                         {db.GetUserID(), llCallMemoNo}) != DBRET_OK)
        return DBRET_SQL_ERROR;
    // The parameters bind by position, so each setter lists its new values first, then the user,
    // then the memo number, as in its statement.
    return db.ExecQuery_Ret(sql, params);
}

} // namespace

int CQDBManager::CallMemoOwnClass_Set(int64_t llCallMemoNo, int nClass)
{
    return WriteForOwnMemo(*this, "CQDBManager::CallMemoOwnClass_Set()", llCallMemoNo,
                           "UPDATE CallMemoOwnSide SET nClass = ? WHERE szUserID = ? AND nCallMemoNo = ?;",
                           {nClass, GetUserID(), llCallMemoNo});
}

int CQDBManager::CallMemoOwnProgress_Set(int64_t llCallMemoNo, int nProgress)
{
    return WriteForOwnMemo(*this, "CQDBManager::CallMemoOwnProgress_Set()", llCallMemoNo,
                           "UPDATE CallMemoOwnSide SET nProgress = ? WHERE szUserID = ? AND nCallMemoNo = ?;",
                           {nProgress, GetUserID(), llCallMemoNo});
}

// Both texts are written together, so an empty one overwrites what was stored.
int CQDBManager::CallMemoOwnData_Set(int64_t llCallMemoNo, const std::string& strEditor, const std::string& strAge)
{
    return WriteForOwnMemo(*this, "CQDBManager::CallMemoOwnData_Set()", llCallMemoNo,
                           "UPDATE CallMemoOwnSide SET szEditor = ?, szAge = ? WHERE szUserID = ? AND nCallMemoNo = ?;",
                           {strEditor, strAge, GetUserID(), llCallMemoNo});
}

// Unlike the setters, this does not look at CallMemo, so the side row can still be removed once
// the memo itself is gone. The user in the WHERE keeps other users' rows out of reach.
int CQDBManager::CallMemoOwnSide_Del(int64_t llCallMemoNo)
{
    return ExecQuery_Ret("DELETE FROM CallMemoOwnSide WHERE szUserID = ? AND nCallMemoNo = ?;",
                         {GetUserID(), llCallMemoNo});
}

int CQDBManager::CallMemoOwnSide_Get(int64_t llCallMemoNo, CCallMemoTbData& rec)
{
    // Cleared before the query, so a memo without a side row, or a failed query, leaves no values
    // from an earlier use of rec.
    rec.m_nClass = 0;
    rec.m_nProgress = 0;
    rec.m_strEditor.clear();
    rec.m_strAge.clear();
    CppSQLite3Query q;
    if (!ExecSelect(q,
                    "SELECT nClass, nProgress, szEditor, szAge FROM CallMemoOwnSide WHERE szUserID = ? AND "
                    "nCallMemoNo = ?",
                    {GetUserID(), llCallMemoNo}))
        return DBRET_SQL_ERROR;
    try {
        // No row is not an error: rec keeps 0 and empty texts and the result is DBRET_OK. The
        // second argument of each getter replaces a NULL column.
        if (!q.eof()) {
            rec.m_nClass = q.getIntField(0, 0);
            rec.m_nProgress = q.getIntField(1, 0);
            rec.m_strEditor = q.getStringField(2, "");
            rec.m_strAge = q.getStringField(3, "");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallMemoOwnSide_Get() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
