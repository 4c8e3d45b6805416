// Call memos, private and shared, completed on reading with the class,
// progress, editor and age kept per call in the side tables.
#include "CQDBManager.h"

#include "sql_like.h"
#include "text_match.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The memo's 12 columns (0 to 11), then class, progress, editor and age of
// its call (12 to 15), or the memo's own ones when it has no call. The call's
// side rows are read by its number alone: they stay when the call leaves the
// history, and so the memo keeps them.
const char kMemoColumns[] =
    "SELECT m.szUserID, m.nCallMemoNo, m.nMemoType, m.szCallTitle, m.szPeerPhone, m.szMemoTitle, m.szMemoGroup, "
    "m.szProgStatus, m.szMemo, m.nCallLogNo, m.dtInsTime, m.dtModTime, "
    "COALESCE(c.nClass, o.nClass), COALESCE(p.nProgress, o.nProgress), COALESCE(d.szEditor, o.szEditor), "
    "COALESCE(d.szAge, o.szAge) ";
// At most one source answers for a memo: the first three joins need a call number other than 0,
// the last needs 0, so COALESCE in the column list picks between a value and NULL. LEFT JOIN keeps
// a memo that has no side row. A second row for the same key in a side table would return the memo
// twice.
const char kMemoSideJoins[] =
    " LEFT JOIN CallClass c ON c.nCallLogNo = m.nCallLogNo AND m.nCallLogNo <> 0 "
    "LEFT JOIN CallMemoProgress p ON p.nCallLogNo = m.nCallLogNo AND m.nCallLogNo <> 0 "
    "LEFT JOIN CallMemoData d ON d.nCallLogNo = m.nCallLogNo AND m.nCallLogNo <> 0 "
    "LEFT JOIN CallMemoOwnSide o ON o.szUserID = m.szUserID AND o.nCallMemoNo = m.nCallMemoNo AND m.nCallLogNo = 0 ";
// Ends in an open WHERE whose first parameter is the user, so callers append " AND ..." and put
// the user ID first in their values.
const std::string kSelectMemo = std::string(kMemoColumns) + "FROM CallMemo m" + kMemoSideJoins + "WHERE m.szUserID = ?";

// MemoList hands these to CTextMatch for the search text; the filtered lists without a search do
// not use them.
const std::vector<std::string> kSearchedColumns = {"szMemoTitle", "szCallTitle", "szPeerPhone", "szMemo"};

// The search's order; the memo number last, so that pages never overlap.
const char kSearchOrder[] = " ORDER BY m.dtInsTime DESC, m.nCallLogNo DESC, m.nCallMemoNo DESC";

// Bits, so that a caller can name several groups at once. They steer what ReadCallMemoRow copies,
// not what is selected: columns 12 to 15 are in the row either way.
enum SideValues : unsigned {
    kClass = 1,
    kProgress = 2,
    kEditorAndAge = 4,
    kAllSideValues = kClass | kProgress | kEditorAndAge,
};

// The positions follow kMemoColumns, so a column added or moved there must be followed here. A
// side value that is not asked for keeps what the record held before the call.
void ReadCallMemoRow(const CppSQLite3Query& q, const std::string& userID, unsigned sideValues, CCallMemoTbData& record)
{
    // The user comes from the caller, who has already bound the same ID in the WHERE; column 0 is
    // not read.
    record.m_strUserID = userID;
    record.m_llCallMemoNo = q.getInt64Field(1);
    record.m_nMemoType = q.getIntField(2);
    record.m_strCallTitle = q.getStringField(3);
    record.m_strPeerPhone = q.getStringField(4);
    record.m_strMemoTitle = q.getStringField(5);
    record.m_strMemoGroup = q.getStringField(6);
    record.m_strProgStatus = q.getStringField(7);
    record.m_strMemo = q.getStringField(8);
    record.m_llCallLogNo = q.getInt64Field(9);
    record.m_strInsTime = q.getStringField(10);
    record.m_strModTime = q.getStringField(11);
    // When neither the call nor the memo itself has a class row, the column is NULL and reads as
    // 0, the value the filters take as "no class asked for".
    if (sideValues & kClass)
        record.m_nClass = q.getIntField(12);
    if (sideValues & kProgress)
        record.m_nProgress = q.getIntField(13);
    if (sideValues & kEditorAndAge) {
        record.m_strEditor = q.getStringField(14);
        record.m_strAge = q.getStringField(15);
    }
}

// Appends every row of a memo query to the list; nothing on failure of the
// query itself.
int ReadMemoRows(CQDBManager& db, const char* where, const std::string& sql, const DbParams& params,
                 unsigned sideValues, CCallMemoTbDataList& list)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    // Stepping to a later row can still throw. Rows appended before that stay in the list although
    // the result is DBRET_SQL_ERROR, so the result, not the list's size, tells whether the list is
    // complete.
    try {
        for (; !q.eof(); q.nextRow()) {
            auto record = std::make_unique<CCallMemoTbData>();
            ReadCallMemoRow(q, db.GetUserID(), sideValues, *record);
            // The list takes over the record here; nothing else holds on to it.
            list.m_listData.push_back(std::move(record));
        }
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("%s ERROR. eNo=%d, eMsg=%s", where, e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

// The memo number settles ties, so the same data gives the same order and a limit cuts at the same
// place. With None there is no ORDER BY, and a limit then keeps whichever rows SQLite yields
// first.
const char* OrderByText(CallMemoOrder order)
{
    switch (order) {
    case CallMemoOrder::InsTimeDesc:
        return " ORDER BY m.dtInsTime DESC, m.nCallMemoNo DESC";
    case CallMemoOrder::MemoTypeAsc:
        return " ORDER BY m.nMemoType ASC, m.nCallMemoNo DESC";
    case CallMemoOrder::MemoNoAsc:
        return " ORDER BY m.nCallMemoNo ASC";
    case CallMemoOrder::None:
        break;
    }
    return "";
}

// The type, class and progress conditions, numbered after the user (?1)
// and any search text (?2 when present).
std::string FilterConditions(int nMemoType, int nClass, int nProgress, DbParams& params)
{
    // The placeholder's number is the size of params after the value is added, so the user must
    // already be in it. With type 2, no class and progress 3, the text asks for ?2 and ?3 and
    // params holds the user, 2 and 3.
    std::string where;
    if (nMemoType != 0) {
        params.emplace_back(nMemoType);
        where += " AND m.nMemoType = ?" + std::to_string(params.size());
    }
    // The test uses the same COALESCE as the selected column, so a memo without a call is filtered
    // by its own class. A memo with no class at all gives NULL and drops out. Zero or less means
    // no filter.
    if (nClass > 0) {
        params.emplace_back(nClass);
        where += " AND COALESCE(c.nClass, o.nClass) = ?" + std::to_string(params.size());
    }
    if (nProgress > 0) {
        params.emplace_back(nProgress);
        where += " AND COALESCE(p.nProgress, o.nProgress) = ?" + std::to_string(params.size());
    }
    return where;
}

// The memos of one type (0: both), filtered and ordered, completed with the
// side values named; the filters apply before the limit.
int ListByMemoType(CQDBManager& db, int nMemoType, CallMemoOrder order, int nLimit, int nClass, int nProgress,
                   unsigned sideValues, CCallMemoTbDataList& list)
{
    // Must come first: kSelectMemo's bare "?" becomes parameter 1, and FilterConditions counts on
    // from there.
    DbParams params = {db.GetUserID()};
    std::string sql =
        kSelectMemo + FilterConditions(nMemoType, nClass, nProgress, params) + OrderByText(order);
    // Zero or a negative limit reads the whole list.
    if (nLimit > 0) {
        params.emplace_back(nLimit);
        sql += " LIMIT ?" + std::to_string(params.size());
    }
    db.WriteLog("CQDBManager::CallMemo_GetList_ByMemoType() strQuery=%s", sql.c_str());

    return ReadMemoRows(db, "CQDBManager::CallMemo_GetList_ByMemoType()", sql, params, sideValues, list);
}

// A memo list as one statement: the type, class and progress filters and,
// in search mode, the text; every value a numbered parameter after the user
// (?1). nNeededRows: how many rows of the list it reads at most (0: all).
struct MemoListStatement {
    // A search replaces this text. Whatever stands here must name the memo table "m", since the
    // columns, the side joins and the conditions all refer to it by that alias.
    std::string from = "CallMemo m";
    std::string where;
    DbParams params;

    // Stores the value and returns the placeholder that refers to it; after the user, the first
    // call returns "?2". As the number is part of the text, the pieces can be put together in
    // another order than they were bound.
    std::string Bind(DbValue value)
    {
        params.push_back(std::move(value));
        return "?" + std::to_string(params.size());
    }
    // Binds nothing, so one statement can serve both the rows and a count. The columns text must
    // end with a space because FROM follows it directly, and the result can be extended with ORDER
    // BY or LIMIT.
    std::string Select(const char* columns) const
    {
        return std::string(columns) + "FROM " + from + kMemoSideJoins + "WHERE m.szUserID = ?1" + where;
    }
};

// Pages, counts, searches and ForEach all build on this, so that a count and the pages it belongs
// to apply the same conditions. Ordering and limits are left to the caller.
MemoListStatement MemoList(CQDBManager& db, const CallMemoListFilter& f, int nNeededRows)
{
    MemoListStatement st;
    // Select writes the user as ?1, so this value goes in before anything is bound.
    st.params.emplace_back(db.GetUserID());
    // The flag decides, not the text: a search with an empty text still goes through CTextMatch,
    // and strSearch is ignored when the flag is off.
    if (f.bSearch) {
        // Holds a reference to the local st, so it must not be used after this function returns.
        const BindParamFn bind = [&st](DbValue value) { return st.Bind(std::move(value)); };
        const CTextMatch match(db, TextIndexTable::CallMemo, kSearchedColumns, f.strSearch, nNeededRows,
                               TextScan::SharedByCountAndPages);
        // Both texts take their values through the same binder, so the filters below continue the
        // numbering wherever the match leaves it.
        st.from = match.From("m", bind);
        st.where += " AND " + match.Condition("m", bind);
    }
    if (f.nMemoType != 0)
        st.where += " AND m.nMemoType = " + st.Bind(f.nMemoType);
    if (f.nClass > 0)
        st.where += " AND COALESCE(c.nClass, o.nClass) = " + st.Bind(f.nClass);
    if (f.nProgress > 0)
        st.where += " AND COALESCE(p.nProgress, o.nProgress) = " + st.Bind(f.nProgress);
    return st;
}

// Both orders end with the memo number, so pages cut by LIMIT and OFFSET fit together. Use it with
// the side values chosen from the same filter.
const char* MemoListOrder(const CallMemoListFilter& f)
{
    return f.bSearch ? kSearchOrder : " ORDER BY m.dtInsTime DESC, m.nCallMemoNo DESC";
}

// A list reads every side value; a search reads class and progress.
unsigned MemoListSideValues(const CallMemoListFilter& f) { return f.bSearch ? kClass | kProgress : kAllSideValues; }

// Stops after VALUES so that one or many kMemoValues groups can follow, separated by commas.
const char kInsertMemos[] =
    "INSERT INTO CallMemo(szUserID, nCallMemoNo, nMemoType, szCallTitle, szPeerPhone, szMemoTitle, szMemoGroup, "
    "szProgStatus, szMemo, nCallLogNo, dtInsTime, dtModTime) VALUES";
// Twelve places in the order of the column list above. DATETIME brings both times to SQLite's
// "YYYY-MM-DD HH:MM:SS" form, which text comparison and sorting rely on; a text it cannot read as
// a time is stored as NULL.
const char kMemoValues[] = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, DATETIME(?), DATETIME(?))";

// Appends instead of replacing, so the values of several rows can stand one after another for one
// statement. The order must match kInsertMemos. The memo text passes through ContentText here and
// in CallMemo_Mod, so both store it the same way.
void AddMemoValues(const std::string& strUserID, const CCallMemoTbData& memo, DbParams& params)
{
    params.insert(params.end(), {strUserID, memo.m_llCallMemoNo, memo.m_nMemoType, memo.m_strCallTitle,
                                 memo.m_strPeerPhone, memo.m_strMemoTitle, memo.m_strMemoGroup, memo.m_strProgStatus,
                                 ContentText(memo.m_strMemo), memo.m_llCallLogNo, memo.m_strInsTime,
                                 memo.m_strModTime});
}

}  // namespace

int CQDBManager::CallMemo_Add(const CCallMemoTbData& callMemo)
{
    // Whether the memo is stored, without reading its side tables: the sync
    // batches add memos by the thousand.
    int nExisting = 0;
    // The last condition makes a number of 0 or less count as not stored, so such a memo goes
    // straight to the insert.
    GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND nCallMemoNo = ? AND nCallMemoNo > 0",
                     {GetUserID(), callMemo.m_llCallMemoNo}, &nExisting);
    // The stored memo is left as it is; a caller that wants to replace it has to use CallMemo_Mod.
    if (nExisting > 0)
        return DBRET_PK_DUPLICATE;
    DbParams params;
    AddMemoValues(GetUserID(), callMemo, params);
    return ExecQuery_Ret(std::string(kInsertMemos) + kMemoValues, params);
}

int CQDBManager::CallMemo_AddRows(const std::vector<CCallMemoTbData>& memos)
{
    // The text index writes what each statement adds as a piece of its own,
    // which it merges later: a statement a row gave a restore of 200,000
    // memos as many pieces. Rows go many to a statement, in statements of a
    // few lengths (128 rows, then halves of that for the rest), so that few
    // are prepared.
    constexpr size_t kMostRows = 128;
    // All rows are stored or none: the early return below leaves without Commit, which undoes the
    // statements already run. Numbers are not looked up first, as CallMemo_Add does.
    CDbTransaction tx(*this, "CQDBManager::CallMemo_AddRows()");
    DbParams params;
    for (size_t at = 0; at < memos.size();) {
        // A full statement carries 128 times 12, or 1,536 parameters, which must stay within
        // SQLite's limit on variables if the row count is ever raised.
        size_t n = kMostRows;
        // For 300 memos the statements take 128, 128, 32, 8 and 4 rows. At least one memo is left
        // whenever the loop runs, so n never falls below 1.
        while (n > memos.size() - at)
            n /= 2;
        std::string sql = kInsertMemos;
        // The bare placeholders of each statement count from 1 again, so the values of the
        // previous one must go.
        params.clear();
        for (size_t i = 0; i < n; ++i) {
            sql += i == 0 ? "" : ", ";
            sql += kMemoValues;
            AddMemoValues(GetUserID(), memos[at + i], params);
        }
        if (!ExecQuery(sql, params))
            return DBRET_SQL_ERROR;
        at += n;
    }
    // With no memos the loop does not run and the empty transaction is committed.
    return tx.Commit() ? DBRET_OK : DBRET_SQL_ERROR;
}

int CQDBManager::CallMemo_AddPrivate(CCallMemoTbData& callMemo)
{
    // Inside a batch a failure undoes only this add.
    CDbTransaction tx(*this, "CQDBManager::CallMemo_AddPrivate()");
    // Drawing a number does not reserve it: it is the highest stored one plus one. The draw and
    // the insert therefore share the transaction.
    int64_t llNewNo = 0;
    int ret = CallMemo_GetNewCallMemoNo(llNewNo);
    if (ret != DBRET_OK)
        return ret;
    // Work on a copy, so that the caller's record keeps its old number and type unless the commit
    // succeeds.
    CCallMemoTbData row = callMemo;
    row.m_llCallMemoNo = llNewNo;
    // CallMemo_GetNewCallMemoNo looks at type 1 alone. A row stored with another type would be
    // overlooked and its number drawn again.
    row.m_nMemoType = 1;
    ret = CallMemo_Add(row);
    if (ret != DBRET_OK)
        return ret;
    if (!tx.Commit())
        return DBRET_SQL_ERROR;
    callMemo.m_llCallMemoNo = llNewNo;
    callMemo.m_nMemoType = 1;
    return DBRET_OK;
}

int CQDBManager::CallMemo_Del(int64_t llCallMemoNo)
{
    // A private number can be drawn again later: the new memo must not find
    // the old one's class or author.
    CallMemoOwnSide_Del(llCallMemoNo);
    // Class, progress and editor kept under a call's number are not touched here; they belong to
    // the call.
    return ExecQuery_Ret("DELETE FROM CallMemo WHERE szUserID = ? AND nCallMemoNo = ?", {GetUserID(), llCallMemoNo});
}

int CQDBManager::CallMemo_DelAll(int nMemoType)
{
    // Type 0 stands for all types, as in the lists and counts. The user condition keeps other
    // users' memos.
    if (nMemoType == 0)
        return DeleteAllOf("CallMemo", "szUserID = ?", {GetUserID()});
    return DeleteAllOf("CallMemo", "szUserID = ? AND nMemoType = ?", {GetUserID(), nMemoType});
}

int CQDBManager::CallMemo_Get(int64_t llCallMemoNo, CCallMemoTbData& callMemo)
{
    const std::string sql = kSelectMemo + " AND m.nCallMemoNo = ?";
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, {GetUserID(), llCallMemoNo}))
        return DBRET_SQL_ERROR;
    try {
        // A memo that is not found also ends in DBRET_OK, with callMemo unchanged, so the caller
        // has to tell from the record it passed in. The class is not copied here and keeps its
        // earlier value.
        if (!q.eof())
            ReadCallMemoRow(q, GetUserID(), kProgress | kEditorAndAge, callMemo);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallMemo_Get() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::CallMemo_Get_ByCallLogNo(int64_t llCallLogNo, CCallMemoTbData& callMemo)
{
    // A call can carry more than one memo; the highest number is the one
    // the call names, and it makes the answer the same on every run.
    const std::string sql = kSelectMemo + " AND m.nCallLogNo = ? ORDER BY m.nCallMemoNo DESC LIMIT 1";
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, {GetUserID(), llCallLogNo}))
        return DBRET_SQL_ERROR;
    try {
        // Of the side values only the progress is copied. As in CallMemo_Get, no match leaves the
        // record as it was and returns DBRET_OK.
        if (!q.eof())
            ReadCallMemoRow(q, GetUserID(), kProgress, callMemo);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallMemo_Get_ByCallLogNo() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

// Counts the table alone; the side joins are needed only where class or progress is filtered.
int CQDBManager::CallMemo_GetCount(int nMemoType, int& nCount)
{
    if (nMemoType == 0)
        return GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ?", {GetUserID()}, &nCount);
    return GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND nMemoType = ?",
                            {GetUserID(), nMemoType}, &nCount);
}

// The phone is compared as a whole text, so the same number written with other punctuation does
// not count.
int CQDBManager::CallMemo_GetCount_ByPeerPhone(int nMemoType, const std::string& strPeerPhone, int& nCount)
{
    if (nMemoType == 0)
        return GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND szPeerPhone = ?",
                                {GetUserID(), strPeerPhone}, &nCount);
    return GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND nMemoType = ? AND szPeerPhone = ?",
                            {GetUserID(), nMemoType, strPeerPhone}, &nCount);
}

int CQDBManager::CallMemo_GetList_ByMemoType(int nMemoType, CallMemoOrder order, int nLimit, int nClass, int nProgress,
                                             CCallMemoTbDataList& list)
{
    return ListByMemoType(*this, nMemoType, order, nLimit, nClass, nProgress, kAllSideValues, list);
}

int CQDBManager::CallMemo_GetList_ByMemoType(int nMemoType, CallMemoOrder order, int nLimit, CCallMemoTbDataList& list)
{
    // The lists without filters (call and transcript lists, the memo page's
    // refresh) show no editor or age.
    return ListByMemoType(*this, nMemoType, order, nLimit, 0, 0, kClass | kProgress, list);
}

int CQDBManager::CallMemo_GetList_ByOrderRule(const std::string& strPeerPhone, const std::string& strInsTime,
                                              CallMemoPeerPage page, CCallMemoTbDataList& list)
{
    // Both directions start with the memo nearest to the given time, so Before comes newest first
    // and After oldest first. The comparison is strict: memos of exactly that second are in
    // neither. The time is bound without DATETIME, so it must already have the stored form to
    // compare correctly. Both branches take the same three values.
    const std::string sql =
        kSelectMemo +
        (page == CallMemoPeerPage::After
             ? " AND m.szPeerPhone = ? AND m.dtInsTime > ? ORDER BY m.dtInsTime ASC, m.nCallLogNo ASC"
             : " AND m.szPeerPhone = ? AND m.dtInsTime < ? ORDER BY m.dtInsTime DESC, m.nCallLogNo DESC");
    WriteLog("CQDBManager::CallMemo_GetList_ByOrderRule() strQuery=%s", sql.c_str());

    return ReadMemoRows(*this, "CQDBManager::CallMemo_GetList_ByOrderRule()", sql,
                        {GetUserID(), strPeerPhone, strInsTime}, kProgress, list);
}

// Here type 0 is compared like any other value and does not mean all types.
int CQDBManager::CallMemo_GetLastModTime(int nMemoType, std::string& strTime)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, "SELECT MAX(dtModTime) FROM CallMemo WHERE szUserID = ? AND nMemoType = ?",
                    {GetUserID(), nMemoType}))
        return DBRET_SQL_ERROR;
    try {
        // MAX without GROUP BY returns one row even when no memo matches; its NULL then reads as
        // an empty text.
        strTime = q.eof() ? std::string() : q.getStringField(0);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallMemo_GetLastModTime() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::CallMemo_GetNewCallMemoNo(int64_t& llCallMemoNo)
{
    int64_t llMax = 0;
    // The range keeps numbers from outside the local block from pushing the next private number up
    // or out of it.
    if (GetInt64_ByQuery("SELECT MAX(nCallMemoNo) FROM CallMemo WHERE szUserID = ? AND (nMemoType = 1) "
                         "AND (nCallMemoNo >= ? AND nCallMemoNo < ?)",
                         {GetUserID(), kMemoLocalNoFirst, kMemoLocalNoEnd}, &llMax) != DBRET_OK)
        return DBRET_SQL_ERROR;
    // With no private memo yet the result is kMemoLocalNoFirst + 1, so the first number itself is
    // not handed out. If the highest is kMemoLocalNoFirst + 7, the next is + 8; gaps below it are
    // not filled.
    const int64_t llNext = std::max(llMax, kMemoLocalNoFirst) + 1;
    // The end is exclusive. When the highest number is kMemoLocalNoEnd - 1 the draw fails, even if
    // lower numbers are free, and llCallMemoNo is left unchanged.
    if (llNext >= kMemoLocalNoEnd) {
        WriteLog("CQDBManager::CallMemo_GetNewCallMemoNo() ERROR. 개인통화메모 번호 소진. llMax=%lld",
                 static_cast<long long>(llMax));
        return DBRET_NO_NEW_NUMBER;
    }
    llCallMemoNo = llNext;
    return DBRET_OK;
}

int CQDBManager::CallMemo_Mod(const CCallMemoTbData& callMemo)
{
    // The creation time is not among the columns set, so an edit does not move the memo in lists
    // sorted by it. Changing nCallLogNo between 0 and a call's number also changes which side
    // tables later reads take class, progress, editor and age from.
    return ExecQuery_Ret(
        "UPDATE CallMemo SET nMemoType = ?, szCallTitle = ?, szPeerPhone = ?, szMemoTitle = ?, szMemoGroup = ?, "
        "szProgStatus = ?, szMemo = ?, nCallLogNo = ?, dtModTime = DATETIME(?) WHERE szUserID = ? AND nCallMemoNo = ?",
        {callMemo.m_nMemoType, callMemo.m_strCallTitle, callMemo.m_strPeerPhone, callMemo.m_strMemoTitle,
         callMemo.m_strMemoGroup, callMemo.m_strProgStatus, ContentText(callMemo.m_strMemo), callMemo.m_llCallLogNo,
         callMemo.m_strModTime, GetUserID(), callMemo.m_llCallMemoNo});
}

int CQDBManager::CallMemo_Mod_CallTitle(int64_t llCallMemoNo, const std::string& strCallTitle)
{
    // dtModTime stays as it is, so this change does not show in CallMemo_GetLastModTime.
    return ExecQuery_Ret("UPDATE CallMemo SET szCallTitle = ? WHERE szUserID = ? AND nCallMemoNo = ?",
                         {strCallTitle, GetUserID(), llCallMemoNo});
}

int CQDBManager::CallMemo_Mod_CallTitlePeerPhone(int64_t llCallMemoNo, const std::string& strCallTitle,
                                                 const std::string& strPeerPhone)
{
    return ExecQuery_Ret("UPDATE CallMemo SET szCallTitle = ?, szPeerPhone = ? WHERE szUserID = ? AND nCallMemoNo = ?",
                         {strCallTitle, strPeerPhone, GetUserID(), llCallMemoNo});
}

int CQDBManager::CallMemo_Mod_InsTime(int64_t llCallMemoNo, const std::string& strInsTime)
{
    // DATETIME as on insert, so that the new time still sorts and compares with the others.
    return ExecQuery_Ret("UPDATE CallMemo SET dtInsTime = DATETIME(?) WHERE szUserID = ? AND nCallMemoNo = ?",
                         {strInsTime, GetUserID(), llCallMemoNo});
}

int CQDBManager::CallMemo_SearchList(int nMemoType, const std::string& strSearch, int nClass, int nProgress,
                                     CCallMemoTbDataList& list)
{
    // The fixed true makes this a search even for an empty text, with the search's order and
    // without editor and age.
    const CallMemoListFilter filter{nMemoType, nClass, nProgress, true, strSearch};
    const MemoListStatement st = MemoList(*this, filter, 0);
    return ReadMemoRows(*this, "CQDBManager::CallMemo_SearchList()", st.Select(kMemoColumns) + kSearchOrder,
                        st.params, MemoListSideValues(filter), list);
}

int CQDBManager::CallMemo_GetPage(const CallMemoListFilter& filter, int nOffset, int nLimit, CCallMemoTbDataList& list)
{
    // SQLite reads a negative LIMIT as no limit, so this must be caught before the statement is
    // built. The list stays untouched.
    if (nLimit <= 0)
        return DBRET_OK;
    nOffset = std::max(nOffset, 0);
    // Skipped rows are read too: offset 40 with limit 20 needs 60 rows. This is also why a
    // negative offset is raised to 0 first.
    MemoListStatement st = MemoList(*this, filter, nOffset + nLimit);
    // C++ does not fix which of the two Bind calls runs first. Each returns the number of its own
    // value, so the statement is right either way.
    const std::string sql = st.Select(kMemoColumns) + MemoListOrder(filter) + " LIMIT " + st.Bind(nLimit) +
                            " OFFSET " + st.Bind(nOffset);
    WriteLog("CQDBManager::CallMemo_GetPage() strQuery=%s", sql.c_str());
    return ReadMemoRows(*this, "CQDBManager::CallMemo_GetPage()", sql, st.params, MemoListSideValues(filter), list);
}

// With 250 matching memos, a limit of 100 gives 100 and a limit of 0 gives 250. A result equal to
// the limit therefore means "at least that many".
int CQDBManager::CallMemo_CountUpTo(const CallMemoListFilter& filter, int nLimit, int& nCount)
{
    nCount = 0;
    MemoListStatement st = MemoList(*this, filter, std::max(nLimit, 0));
    // The side joins stay in because the class and progress filters refer to them. No order is
    // added, as it cannot change a count.
    std::string inner = st.Select("SELECT 1 ");
    if (nLimit > 0)
        inner += " LIMIT " + st.Bind(nLimit);
    return GetCount_ByQuery("SELECT COUNT(*) FROM (" + inner + ")", st.params, &nCount);
}

// Hands over one record at a time instead of building a list. The query is still open while fn
// runs, and the record lives only until fn returns, so fn must copy what it wants to keep.
int CQDBManager::CallMemo_ForEach(const CallMemoListFilter& filter,
                                  const std::function<bool(const CCallMemoTbData&)>& fn)
{
    const MemoListStatement st = MemoList(*this, filter, 0);
    const std::string sql = st.Select(kMemoColumns) + MemoListOrder(filter);
    WriteLog("CQDBManager::CallMemo_ForEach() strQuery=%s", sql.c_str());
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, st.params))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow()) {
            // A new record for each row, so that side values not read in a search never carry over
            // from the row before.
            CCallMemoTbData record;
            ReadCallMemoRow(q, GetUserID(), MemoListSideValues(filter), record);
            // Stopping early is no failure: the result is still DBRET_OK.
            if (!fn(record))
                break;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallMemo_ForEach() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
