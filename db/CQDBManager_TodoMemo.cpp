// To-do memos and their sticky notes, numbered per user.
#include "CQDBManager.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

namespace {

// ReadTodoMemoRow reads these columns by position, so a change of order here must be made there
// too. The trailing space lets callers append their WHERE directly.
const char kSelectColumns[] =
    "SELECT szUserID, nTodoMemoNo, szTodoMemo, szPeerPhone, szCallTitle, nIsPopup, nBgColorIdx, nPosX, nPosY, "
    "nWidth, nHeight, dtInsTime, dtModTime FROM TodoMemo ";

// Expects a query built on kSelectColumns and standing on a row. Column 0 is skipped: the queries
// here filter on the user, so the caller's ID is the same value.
void ReadTodoMemoRow(const CppSQLite3Query& q, const std::string& userID, CTodoMemoTbData& record)
{
    record.m_strUserID = userID;
    record.m_nTodoMemoNo = q.getIntField(1);
    record.m_strTodoMemo = q.getStringField(2);
    record.m_strPeerPhone = q.getStringField(3);
    record.m_strCallTitle = q.getStringField(4);
    record.m_nIsPopup = q.getIntField(5);
    record.m_nBgColorIdx = q.getIntField(6);
    record.m_nPosX = q.getIntField(7);
    record.m_nPosY = q.getIntField(8);
    record.m_nWidth = q.getIntField(9);
    record.m_nHeight = q.getIntField(10);
    record.m_strInsTime = q.getStringField(11);
    record.m_strModTime = q.getStringField(12);
}

}  // namespace

// Stores the memo under a new number, the user's highest plus one, and hands that number back in
// pTodoMemo. The number the memo arrives with serves only for the duplicate check.
int CQDBManager::TodoMemo_Add(CTodoMemoTbData* pTodoMemo)
{
    if (!pTodoMemo)
        return DBRET_FAILED;

    // Memos brought from elsewhere carry their old numbers: one already in
    // use means the memo is here already.
    CTodoMemoTbData existing;
    // A lookup that finds nothing also returns DBRET_OK and leaves the record alone, so the number
    // in it, not the return code, tells whether the memo exists.
    TodoMemo_Get(pTodoMemo->m_nTodoMemoNo, existing);
    if (existing.m_nTodoMemoNo >= 1)
        return DBRET_PK_DUPLICATE;

    // The number is found and used inside one transaction, so no other
    // writer of the file can take it in between; inside a batch a failure
    // undoes only this add. Its frame is not logged: the insert is, and an
    // import of 100,000 memos would write two more lines a memo.
    CDbTransaction tx(*this, "CQDBManager::TodoMemo_Add()", CDbTransaction::Frame::Unlogged);
    int64_t llMax = 0;
    // Numbers go up from the highest one still stored: with 1, 2 and 7 the next is 8, and once 7
    // is deleted it is given out again. A highest number of INT_MAX is refused, because adding one
    // would overflow the int.
    if (GetInt64_ByQuery("SELECT MAX(nTodoMemoNo) FROM TodoMemo WHERE szUserID = ?", {GetUserID()}, &llMax) !=
            DBRET_OK ||
        llMax < 0 || llMax >= INT_MAX)
        return DBRET_NO_NEW_NUMBER;
    const int nNewNo = static_cast<int>(llMax) + 1;

    // The phone and title columns are written as empty texts, whatever the record holds. DATETIME
    // brings both times to "YYYY-MM-DD HH:MM:SS", the form that sorting and MAX on these columns
    // rely on; a text it can't parse is stored as NULL.
    const bool inserted = ExecQuery(
        "INSERT INTO TodoMemo(szUserID, nTodoMemoNo, szTodoMemo, szPeerPhone, szCallTitle, nIsPopup, nBgColorIdx, "
        "nPosX, nPosY, nWidth, nHeight, dtInsTime, dtModTime) "
        "VALUES(?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, DATETIME(?), DATETIME(?))",
        {GetUserID(), nNewNo, ContentText(pTodoMemo->m_strTodoMemo), pTodoMemo->m_nIsPopup, pTodoMemo->m_nBgColorIdx,
         pTodoMemo->m_nPosX, pTodoMemo->m_nPosY, pTodoMemo->m_nWidth, pTodoMemo->m_nHeight, pTodoMemo->m_strInsTime,
         pTodoMemo->m_strModTime});
    // Commit is tried only after a successful insert; otherwise tx ends uncommitted and the insert
    // is undone.
    if (!inserted || !tx.Commit())
        return DBRET_SQL_ERROR;
    // Set only after the commit, so after a failed add the caller's record keeps its old number.
    pTodoMemo->m_nTodoMemoNo = nNewNo;
    return DBRET_OK;
}

int CQDBManager::TodoMemo_Mod(const CTodoMemoTbData& todoMemo)
{
    return ExecQuery_Ret(
        "UPDATE TodoMemo SET szTodoMemo = ?, szPeerPhone = '', szCallTitle = '', nIsPopup = ?, nBgColorIdx = ?, "
        "nPosX = ?, nPosY = ?, nWidth = ?, nHeight = ?, dtModTime = DATETIME(?) "
        "WHERE szUserID = ? AND nTodoMemoNo = ?",
        {ContentText(todoMemo.m_strTodoMemo), todoMemo.m_nIsPopup, todoMemo.m_nBgColorIdx, todoMemo.m_nPosX, todoMemo.m_nPosY,
         todoMemo.m_nWidth, todoMemo.m_nHeight, todoMemo.m_strModTime, GetUserID(), todoMemo.m_nTodoMemoNo});
}

// Numbers are counted per user, so the number alone would also hit other users' memos.
int CQDBManager::TodoMemo_Del(int nTodoMemoNo)
{
    return ExecQuery_Ret("DELETE FROM TodoMemo WHERE szUserID = ? AND nTodoMemoNo = ?", {GetUserID(), nTodoMemoNo});
}

int CQDBManager::TodoMemo_Get(int nTodoMemoNo, CTodoMemoTbData& todoMemo)
{
    const std::string sql = std::string(kSelectColumns) + "WHERE szUserID = ? AND nTodoMemoNo = ?";
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, {GetUserID(), nTodoMemoNo}))
        return DBRET_SQL_ERROR;
    try {
        if (!q.eof())
            ReadTodoMemoRow(q, GetUserID(), todoMemo);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::TodoMemo_Get() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

namespace {

// Newest first; ties by the row, as the time index walks them, so that
// pages never overlap.
const char kNewestFirst[] = " ORDER BY dtInsTime DESC, rowid DESC";

// Reads the rows of a to-do query; the list leaves the phone and title
// empty, whatever the row holds. fn returns false to stop.
int ForEachTodoRow(CQDBManager& db, const char* where, const std::string& sql, const DbParams& params,
                   const std::function<bool(CTodoMemoTbData&)>& fn)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow()) {
            // A new record for each row, because the list callbacks move the contents out of it.
            CTodoMemoTbData record;
            ReadTodoMemoRow(q, db.GetUserID(), record);
            record.m_strPeerPhone.clear();
            record.m_strCallTitle.clear();
            // Stopping early counts as success, so the caller gets DBRET_OK.
            if (!fn(record))
                break;
        }
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("%s ERROR. eNo=%d, eMsg=%s", where, e.errorCode(), e.errorMessage());
        // Rows read before the failure have already gone to fn. A caller that wants all or nothing
        // must collect them aside first, as the list methods do.
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

}  // namespace

// Appends to list and keeps what it already holds. The rows gather in a local list, so a read that
// fails midway adds nothing.
int CQDBManager::TodoMemo_GetList(CTodoMemoTbDataList& list)
{
    CTodoMemoTbDataList rows;
    const int ret = ForEachTodoRow(*this, "CQDBManager::TodoMemo_GetList()",
                                   std::string(kSelectColumns) + "WHERE szUserID = ?" + kNewestFirst, {GetUserID()},
                                   [&rows](CTodoMemoTbData& record) {
                                       rows.m_listData.push_back(std::make_unique<CTodoMemoTbData>(std::move(record)));
                                       return true;
                                   });
    // splice moves the nodes over without copying a memo.
    if (ret == DBRET_OK)
        list.m_listData.splice(list.m_listData.end(), rows.m_listData);
    return ret;
}

int CQDBManager::TodoMemo_GetPage(int nOffset, int nLimit, CTodoMemoTbDataList& list)
{
    // SQLite takes a negative LIMIT as no limit at all, so without this check -1 would fetch every
    // memo.
    if (nLimit <= 0)
        return DBRET_OK;
    CTodoMemoTbDataList rows;
    const int ret = ForEachTodoRow(*this, "CQDBManager::TodoMemo_GetPage()",
                                   std::string(kSelectColumns) + "WHERE szUserID = ?" + kNewestFirst + " LIMIT ? OFFSET ?",
                                   {GetUserID(), nLimit, std::max(nOffset, 0)}, [&rows](CTodoMemoTbData& record) {
                                       rows.m_listData.push_back(std::make_unique<CTodoMemoTbData>(std::move(record)));
                                       return true;
                                   });
    if (ret == DBRET_OK)
        list.m_listData.splice(list.m_listData.end(), rows.m_listData);
    return ret;
}

// The inner SELECT stops after nLimit rows, so the cost stays bounded however many memos there
// are. With a limit of 100, 40 memos give 40 and 250 give 100, which then means "at least 100". A
// limit of zero or less counts them all.
int CQDBManager::TodoMemo_CountUpTo(int nLimit, int& nCount)
{
    if (nLimit <= 0)
        return TodoMemo_GetCount(nCount);
    return GetCount_ByQuery("SELECT COUNT(*) FROM (SELECT 1 FROM TodoMemo WHERE szUserID = ? LIMIT ?)",
                            {GetUserID(), nLimit}, &nCount);
}

// Hands over one memo at a time, so a large table is never held in memory whole. The reference is
// good only during the call, and fn runs while the query is still open.
int CQDBManager::TodoMemo_ForEach(const std::function<bool(const CTodoMemoTbData&)>& fn)
{
    return ForEachTodoRow(*this, "CQDBManager::TodoMemo_ForEach()",
                          std::string(kSelectColumns) + "WHERE szUserID = ?" + kNewestFirst, {GetUserID()},
                          [&fn](CTodoMemoTbData& record) { return fn(record); });
}

int CQDBManager::TodoMemo_GetCount(int& nCount)
{
    return GetCount_ByQuery("SELECT COUNT(*) FROM TodoMemo WHERE szUserID = ?", {GetUserID()}, &nCount);
}

// The latest time is found by comparing texts, which works because DATETIME writes them in a
// fixed-width form, year first.
int CQDBManager::TodoMemo_GetLastModTime(std::string& strTime)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, "SELECT MAX(dtModTime) FROM TodoMemo WHERE szUserID = ?", {GetUserID()}))
        return DBRET_SQL_ERROR;
    try {
        // MAX without GROUP BY returns one row even for a user with no memos; its NULL is read as
        // an empty text, so an empty strTime with DBRET_OK means there is no time to report.
        strTime = q.eof() ? std::string() : q.getStringField(0);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::TodoMemo_GetLastModTime() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
