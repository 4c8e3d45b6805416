// The message history: sent, received, failed and scheduled messages.
#include "CQDBManager.h"

#include "sms_log_rows.h"
#include "sql_like.h"
#include "text_match.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kSmsKindAll = 1;
constexpr int kSmsKindScheduled = 6;

// The stored kind that a tab of the message-history page lists; 0 matches
// no row.
int StoredKindOfLogKind(int nLogKind)
{
    switch (nLogKind) {
    case 0:
        return kSmsKindAll;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return kSmsKindScheduled;
    case 4:
        return 5;
    default:
        return 0;
    }
}

// A WHERE text built from fixed fragments; every value is a numbered
// parameter.
class Conditions {
public:
    explicit Conditions(const std::string& userID) { m_params.emplace_back(userID); }

    // The next parameter's placeholder, "?N".
    std::string Param(DbValue value)
    {
        m_params.push_back(std::move(value));
        return "?" + std::to_string(m_params.size());
    }
    void Add(const std::string& condition) { m_text += " AND " + condition; }

    const std::string& Text() const { return m_text; }
    const DbParams& Params() const { return m_params; }

private:
    std::string m_text;
    DbParams m_params;
};

const std::vector<std::string> kSearchedColumns = {"szMessage", "szPeerName", "szCalleePhone", "szReplyPhone"};

// The condition that a message under alias a is one of the line's: the
// caller of a sent one, the callee of a received one.
std::string LineCondition(Conditions& where, const std::string& a, const std::string& strUserPhone)
{
    const std::string line = where.Param(strUserPhone);
    return "((" + a + ".nSmsDirect = 1 AND " + a + ".szCallerPhone = " + line + ") OR (" + a + ".nSmsDirect = 2 AND " +
           a + ".szCalleePhone = " + line + "))";
}

// The kind and line conditions of the tab lists, on the message table under
// alias a.
void AddKindAndLine(Conditions& where, const std::string& a, int nStoredKind, const std::string& strUserPhone)
{
    if (nStoredKind != kSmsKindAll)
        where.Add(a + ".nSmsKind = " + where.Param(nStoredKind));
    if (!strUserPhone.empty())
        where.Add(LineCondition(where, a, strUserPhone));
}

// A tab's list as one statement: what it reads (FROM), which rows, and, for
// the tabs that fold a scheduled send into one row, the group columns 16
// and 17 and the fold. nNeededRows: how many rows of the list the statement
// reads at most (0: all).
struct SmsListStatement {
    explicit SmsListStatement(const std::string& userID) : where(userID) {}
    Conditions where;
    std::string from = "SmsLog s";
    bool bFold = false;

    std::string Select(const std::string& columns) const
    {
        std::string sql = "SELECT " + columns + " FROM " + from;
        if (bFold)
            sql += " LEFT JOIN ReserveSmsLog r ON s.nSmsKind = 6 AND r.nSmsLogNo = s.nSmsLogNo";
        return sql + " WHERE s.szUserID = ?1" + where.Text();
    }
    std::string Order() const
    {
        // Members of one send share their display time; the member whose
        // number names the group comes first among them. Otherwise ties go
        // by the row, as the time index walks them.
        return bFold ? " ORDER BY s.dtReserveTime DESC, (s.nSmsLogNo = r.nReserveGroupNo) DESC, s.nSmsLogNo ASC"
                     : " ORDER BY s.dtReserveTime DESC, s.rowid DESC";
    }
};

SmsListStatement ListStatement(CQDBManager& db, const SmsLogListFilter& f, int nNeededRows)
{
    SmsListStatement st(db.GetUserID());
    const int nStoredKind = StoredKindOfLogKind(f.nLogKind);
    const bool bSearch = f.bSearchAlways || !f.strSearch.empty();
    const BindParamFn bind = [&st](DbValue value) { return st.where.Param(std::move(value)); };
    std::optional<CTextMatch> match;
    if (bSearch) {
        match.emplace(db, TextIndexTable::SmsLog, kSearchedColumns, f.strSearch, nNeededRows,
                      TextScan::SharedByCountAndPages);
        st.from = match->From("s", bind);
    }
    AddKindAndLine(st.where, "s", nStoredKind, f.strUserPhone);
    if (bSearch)
        st.where.Add(match->Condition("s", bind));
    st.bFold = f.bFoldReserved;
    if (!st.bFold)
        return st;
    // A group shows once, through the first of its listed members in the
    // list's order, so it stays listed while any member remains.
    Conditions& w = st.where;
    std::string sibling =
        "SELECT 1 FROM ReserveSmsLog r3 JOIN SmsLog s3 ON s3.szUserID = ?1 AND s3.nSmsLogNo = r3.nSmsLogNo AND "
        "s3.nSmsKind = 6 WHERE r3.nReserveGroupNo = r.nReserveGroupNo AND s3.nSmsLogNo != s.nSmsLogNo";
    {
        // The sibling's own conditions, numbered in the statement's values.
        if (nStoredKind != kSmsKindAll)
            sibling += " AND s3.nSmsKind = " + w.Param(nStoredKind);
        if (!f.strUserPhone.empty())
            sibling += " AND " + LineCondition(w, "s3", f.strUserPhone);
        if (bSearch)
            sibling += " AND " + match->Condition("s3", bind);
    }
    sibling += " AND (s3.dtReserveTime > s.dtReserveTime OR (s3.dtReserveTime = s.dtReserveTime AND "
               "((s3.nSmsLogNo = r.nReserveGroupNo) > (s.nSmsLogNo = r.nReserveGroupNo) OR "
               "((s3.nSmsLogNo = r.nReserveGroupNo) = (s.nSmsLogNo = r.nReserveGroupNo) AND "
               "s3.nSmsLogNo < s.nSmsLogNo))))";
    w.Add("(r.nReserveGroupNo IS NULL OR NOT EXISTS (" + sibling + "))");
    return st;
}

// Columns 16 and 17 of a folded list: the scheduled message's group and the
// number of the group's members that are still scheduled messages of the
// user, counted for the rows read only.
const char kGroupColumns[] =
    ", r.nReserveGroupNo, CASE WHEN r.nReserveGroupNo IS NULL THEN 0 ELSE (SELECT COUNT(*) FROM ReserveSmsLog r2 "
    "JOIN SmsLog s2 ON s2.szUserID = ?1 AND s2.nSmsLogNo = r2.nSmsLogNo AND s2.nSmsKind = 6 "
    "WHERE r2.nReserveGroupNo = r.nReserveGroupNo) END";

// Runs a list statement and appends its rows; a folded list's rows carry
// their group's member count.
int AppendListRows(CQDBManager& db, const char* operation, const SmsListStatement& st, const std::string& sql,
                   const DbParams& params, CSmsLogTbDataList& list)
{
    if (!st.bFold)
        return AppendSmsLogRows(db, operation, sql, params, false, list);
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow()) {
            auto record = std::make_unique<CSmsLogTbData>();
            ReadSmsLogRow(q, db.GetUserID(), *record);
            record->m_nReserveCount = q.fieldIsNull(16) ? 0 : q.getIntField(17);
            list.m_listData.push_back(std::move(record));
        }
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("CQDBManager::%s ERROR. eNo=%d, eMsg=%s", operation, e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

// A folded page read in the time index's order, which needs no sort: the
// rows of one display time, which the list orders by their group's lead
// and number, are put in that order here. Where a page's edge falls among
// rows of one time, which of them the page holds depends on that order, so
// such a page is left to the sorted statement (false, list untouched).
bool ReadFoldedPageInTimeOrder(CQDBManager& db, SmsListStatement st, int nOffset, int nLimit, int& nResult,
                               CSmsLogTbDataList& list)
{
    struct Row {
        std::unique_ptr<CSmsLogTbData> record;
        int nLead;  // 2: names its group, 1: another member, 0: no group
    };
    const int nBefore = nOffset > 0 ? 1 : 0;
    const int nWanted = nBefore + nLimit + 1;
    const std::string sql = st.Select(SmsLogColumnList("s.") + kGroupColumns) + " ORDER BY s.dtReserveTime DESC" +
                            " LIMIT " + st.where.Param(nWanted) + " OFFSET " + st.where.Param(nOffset - nBefore);
    db.WriteLog("CQDBManager::SmsLog_GetPage() strQuery=%s", sql.c_str());
    std::vector<Row> rows;
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, st.where.Params())) {
        nResult = DBRET_SQL_ERROR;
        return true;
    }
    try {
        for (; !q.eof(); q.nextRow()) {
            Row row{std::make_unique<CSmsLogTbData>(), 0};
            ReadSmsLogRow(q, db.GetUserID(), *row.record);
            if (!q.fieldIsNull(16)) {
                row.record->m_nReserveCount = q.getIntField(17);
                row.nLead = q.getInt64Field(16) == row.record->m_llSmsLogNo ? 2 : 1;
            }
            rows.push_back(std::move(row));
        }
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("CQDBManager::SmsLog_GetPage() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        nResult = DBRET_SQL_ERROR;
        return true;
    }
    const auto sameTime = [&rows](size_t a, size_t b) {
        return rows[a].record->m_strReserveTime == rows[b].record->m_strReserveTime;
    };
    if (nBefore && rows.size() >= 2 && sameTime(0, 1))
        return false;
    const bool bAfter = static_cast<int>(rows.size()) == nWanted;
    if (bAfter && sameTime(rows.size() - 1, rows.size() - 2))
        return false;
    const auto first = rows.begin() + std::min<size_t>(nBefore, rows.size());
    const auto last = bAfter ? rows.end() - 1 : rows.end();
    for (auto run = first; run != last;) {
        auto end = run + 1;
        while (end != last && end->record->m_strReserveTime == run->record->m_strReserveTime)
            ++end;
        std::sort(run, end, [](const Row& a, const Row& b) {
            return a.nLead != b.nLead ? a.nLead > b.nLead : a.record->m_llSmsLogNo < b.record->m_llSmsLogNo;
        });
        run = end;
    }
    for (auto it = first; it != last; ++it)
        list.m_listData.push_back(std::move(it->record));
    nResult = DBRET_OK;
    return true;
}

// The count of the folded list of every kind. Only scheduled messages fold,
// so the other kinds are counted off the kind index alone, without reading
// each row to see whether it joins a group; the fold is tested on the
// scheduled rows only. The three parts together count exactly the list's
// rows, each part no further than the limit.
int CountFoldedAllKinds(CQDBManager& db, const SmsLogListFilter& f, int nLimit, int& nCount)
{
    SmsListStatement scheduled = ListStatement(db, f, std::max(nLimit, 0));
    scheduled.where.Add("s.nSmsKind = " + std::to_string(kSmsKindScheduled));
    Conditions& w = scheduled.where;
    const std::string limit = nLimit > 0 ? " LIMIT " + w.Param(nLimit) : "";
    const std::string line = f.strUserPhone.empty() ? "" : " AND " + LineCondition(w, "s", f.strUserPhone);
    const std::string kind = std::to_string(kSmsKindScheduled);
    const auto others = [&](const char* op) {
        return "(SELECT COUNT(*) FROM (SELECT 1 FROM SmsLog s WHERE s.szUserID = ?1 AND s.nSmsKind " + std::string(op) +
               " " + kind + line + limit + "))";
    };
    const std::string sql = "SELECT " + others("<") + " + " + others(">") + " + (SELECT COUNT(*) FROM (" +
                            scheduled.Select("1") + limit + "))";
    int nSum = 0;
    const int ret = db.GetCount_ByQuery(sql, w.Params(), &nSum);
    if (ret == DBRET_OK)
        nCount = nLimit > 0 ? std::min(nSum, nLimit) : nSum;
    return ret;
}

}  // namespace

int CQDBManager::SmsLog_Add(const CSmsLogTbData& smsLog)
{
    // Whether the number is stored: its key answers it, without reading the
    // stored text. A failed read counts as no row: the insert then tells.
    int64_t stored = 0;
    GetInt64_ByQuery("SELECT nSmsLogNo FROM SmsLog WHERE szUserID = ? AND nSmsLogNo = ?",
                     {GetUserID(), smsLog.m_llSmsLogNo}, &stored);
    if (stored > 0)
        return DBRET_PK_DUPLICATE;
    const std::string sql =
        "INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, szCalleePhone, szReplyPhone, "
        "nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, szPeerName, nReserveGroupNo, dtReserveTime) "
        "VALUES(?1, ?2, ?3, " +
        SmsTimeExpr(4) + ", ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, " + ReserveTimeExpr(16, 4) + ")";
    return ExecQuery_Ret(sql,
                         {GetUserID(), smsLog.m_llSmsLogNo, smsLog.m_nSmsDirect, smsLog.m_strSmsTime,
                          smsLog.m_strCallerPhone, smsLog.m_strCalleePhone, smsLog.m_strReplyPhone, smsLog.m_nSmsType,
                          ContentText(smsLog.m_strMessage), smsLog.m_nSmsResult, smsLog.m_nSmsKind, smsLog.m_nAgType,
                          smsLog.m_llArNo, smsLog.m_strPeerName, smsLog.m_llReserveGroupNo, smsLog.m_strReserveTime});
}

int CQDBManager::SmsLog_Del(int64_t llSmsLogNo)
{
    return ExecQuery_Ret("DELETE FROM SmsLog WHERE szUserID = ? AND nSmsLogNo = ?", {GetUserID(), llSmsLogNo});
}

int CQDBManager::SmsLog_DelAll(int nSmsKind)
{
    if (nSmsKind == kSmsKindAll)
        return DeleteAllOf("SmsLog", "szUserID = ?", {GetUserID()});
    return DeleteAllOf("SmsLog", "szUserID = ? AND nSmsKind = ?", {GetUserID(), nSmsKind});
}

int CQDBManager::SmsLog_Get(int64_t llSmsLogNo, CSmsLogTbData& smsLog)
{
    const std::string sql = "SELECT " + SmsLogColumnList("") + " FROM SmsLog WHERE szUserID = ? AND nSmsLogNo = ?";
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, {GetUserID(), llSmsLogNo}))
        return DBRET_SQL_ERROR;
    try {
        if (!q.eof())
            ReadSmsLogRow(q, GetUserID(), smsLog);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::SmsLog_Get() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::SmsLog_GetCount(int& nCount)
{
    return GetCount_ByQuery("SELECT COUNT(*) FROM SmsLog WHERE szUserID = ?", {GetUserID()}, &nCount);
}

int CQDBManager::SmsLog_GetNewestTime(std::string& strTime)
{
    return GetText_ByQuery("SELECT MAX(dtSmsTime) FROM SmsLog WHERE szUserID = ?", {GetUserID()}, strTime);
}

int CQDBManager::SmsLog_GetCount_SendWait(int& nCount)
{
    return GetCount_ByQuery(
        "SELECT COUNT(*) FROM SmsLog WHERE (szUserID = ?) AND ((nSmsResult = 2000) Or (nSmsResult = 2900 and "
        "(dtReserveTime > DATETIME('NOW', 'LOCALTIME', '-48 hours') and dtReserveTime < DATETIME('NOW', 'LOCALTIME', "
        "'+24 hours')) ))",
        {GetUserID()}, &nCount);
}

int CQDBManager::SmsLog_GetList_BySmsKind(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                                          CSmsLogTbDataList& list)
{
    const SmsListStatement st = ListStatement(*this, {strUserPhone, nLogKind, strSearch, false, false}, 0);
    const std::string sql = st.Select(SmsLogColumnList("s.")) + st.Order();
    WriteLog("CQDBManager::SmsLog_GetList_BySmsKind() strQuery=%s", sql.c_str());
    return AppendListRows(*this, "SmsLog_GetList_BySmsKind()", st, sql, st.where.Params(), list);
}

int CQDBManager::SmsLog_GetList_ByLogKind_ForReserve(const std::string& strUserPhone, int nLogKind,
                                                     const std::string& strSearch, CSmsLogTbDataList& list)
{
    if (nLogKind != 0 && nLogKind != 3)
        return DBRET_FAILED;
    const SmsListStatement st = ListStatement(*this, {strUserPhone, nLogKind, strSearch, false, true}, 0);
    const std::string sql = st.Select(SmsLogColumnList("s.") + kGroupColumns) + st.Order();
    WriteLog("CQDBManager::SmsLog_GetList_ByLogKind_ForReserve() strQuery=%s", sql.c_str());
    return AppendListRows(*this, "SmsLog_GetList_ByLogKind_ForReserve()", st, sql, st.where.Params(), list);
}

int CQDBManager::SmsLog_GetPage(const SmsLogListFilter& filter, int nOffset, int nLimit, CSmsLogTbDataList& list)
{
    if (nLimit <= 0)
        return DBRET_OK;
    nOffset = std::max(nOffset, 0);
    SmsListStatement st = ListStatement(*this, filter, nOffset + nLimit);
    int nResult = DBRET_OK;
    if (st.bFold && filter.strSearch.empty() && !filter.bSearchAlways &&
        ReadFoldedPageInTimeOrder(*this, st, nOffset, nLimit, nResult, list))
        return nResult;
    const std::string sql = st.Select(SmsLogColumnList("s.") + (st.bFold ? kGroupColumns : "")) + st.Order() +
                            " LIMIT " + st.where.Param(nLimit) + " OFFSET " + st.where.Param(nOffset);
    WriteLog("CQDBManager::SmsLog_GetPage() strQuery=%s", sql.c_str());
    return AppendListRows(*this, "SmsLog_GetPage()", st, sql, st.where.Params(), list);
}

int CQDBManager::SmsLog_CountUpTo(const SmsLogListFilter& filter, int nLimit, int& nCount)
{
    nCount = 0;
    if (filter.bFoldReserved && StoredKindOfLogKind(filter.nLogKind) == kSmsKindAll && filter.strSearch.empty() &&
        !filter.bSearchAlways)
        return CountFoldedAllKinds(*this, filter, nLimit, nCount);
    SmsListStatement st = ListStatement(*this, filter, std::max(nLimit, 0));
    std::string inner = st.Select("1");
    if (nLimit > 0)
        inner += " LIMIT " + st.where.Param(nLimit);
    return GetCount_ByQuery("SELECT COUNT(*) FROM (" + inner + ")", st.where.Params(), &nCount);
}

int CQDBManager::SmsLog_ForEach(const SmsLogListFilter& filter, const std::function<bool(CSmsLogTbData&)>& fn)
{
    const SmsListStatement st = ListStatement(*this, filter, 0);
    const std::string sql = st.Select(SmsLogColumnList("s.") + (st.bFold ? kGroupColumns : "")) + st.Order();
    WriteLog("CQDBManager::SmsLog_ForEach() strQuery=%s", sql.c_str());
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, st.where.Params()))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow()) {
            CSmsLogTbData record;
            ReadSmsLogRow(q, GetUserID(), record);
            if (st.bFold)
                record.m_nReserveCount = q.fieldIsNull(16) ? 0 : q.getIntField(17);
            if (!fn(record))
                break;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::SmsLog_ForEach() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::SmsLog_GetList_ByPeerPhone(const std::string& strUserPhone, const std::string& strPeerPhone,
                                            const std::string& strSearch, CSmsLogTbDataList& list)
{
    Conditions where(GetUserID());
    where.Add("nSmsKind != 6");
    const std::string peer = where.Param(strPeerPhone);
    if (strUserPhone.empty()) {
        where.Add("((szCalleePhone = " + peer + ") OR (szReplyPhone = " + peer + "))");
    } else {
        const std::string line = where.Param(strUserPhone);
        where.Add("((szReplyPhone = " + line + " AND szCalleePhone = " + peer + ") OR (szReplyPhone = " + peer +
                  " AND szCalleePhone = " + line + "))");
    }
    // Each table is searched through its own index when it has one.
    std::string blockedFrom = "SmsBlockedLog";
    std::string messageFrom = "SmsLog";
    std::string blockedWhere = where.Text();
    std::string messageWhere = where.Text();
    if (!strSearch.empty()) {
        const BindParamFn bind = [&where](DbValue value) { return where.Param(std::move(value)); };
        const CTextMatch blocked(*this, TextIndexTable::SmsBlockedLog, {"szMessage"}, strSearch, 0);
        blockedFrom = blocked.From("SmsBlockedLog", bind);
        blockedWhere += " AND " + blocked.Condition("SmsBlockedLog", bind);
        const CTextMatch messages(*this, TextIndexTable::SmsLog, {"szMessage"}, strSearch, 0);
        messageFrom = messages.From("SmsLog", bind);
        messageWhere += " AND " + messages.Condition("SmsLog", bind);
    }

    // Column 16 is nBlock: 1 or 2 for a blocked message, 0 for the others.
    const std::string sql = "SELECT " + SmsLogColumnList("SmsBlockedLog.") + ", nBlock FROM " + blockedFrom +
                            " WHERE SmsBlockedLog.szUserID = ?1" + blockedWhere + " UNION ALL SELECT " +
                            SmsLogColumnList("SmsLog.") + ", 0 FROM " + messageFrom + " WHERE SmsLog.szUserID = ?1" +
                            messageWhere + " ORDER BY dtReserveTime DESC";

    return AppendSmsLogRows(*this, "SmsLog_GetList_ByPeerPhone()", sql, where.Params(), true, list);
}

int CQDBManager::SmsLog_Mod(const CSmsLogTbData& smsLog)
{
    const std::string sql = "UPDATE SmsLog SET nSmsDirect = ?3, dtSmsTime = " + SmsTimeExpr(4) +
                            ", szCallerPhone = ?5, szCalleePhone = ?6, szReplyPhone = ?7, nSmsType = ?8, "
                            "szMessage = ?9, nSmsResult = ?10, nSmsKind = ?11, nAgType = ?12, nArNo = ?13, "
                            "szPeerName = ?14, nReserveGroupNo = ?15, dtReserveTime = " +
                            ReserveTimeExpr(16, 4) + " WHERE szUserID = ?1 AND nSmsLogNo = ?2";
    return ExecQuery_Ret(sql,
                         {GetUserID(), smsLog.m_llSmsLogNo, smsLog.m_nSmsDirect, smsLog.m_strSmsTime,
                          smsLog.m_strCallerPhone, smsLog.m_strCalleePhone, smsLog.m_strReplyPhone, smsLog.m_nSmsType,
                          ContentText(smsLog.m_strMessage), smsLog.m_nSmsResult, smsLog.m_nSmsKind, smsLog.m_nAgType,
                          smsLog.m_llArNo, smsLog.m_strPeerName, smsLog.m_llReserveGroupNo, smsLog.m_strReserveTime});
}

int CQDBManager::SmsLog_SearchList(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                                   CSmsLogTbDataList& list)
{
    const SmsListStatement st = ListStatement(*this, {strUserPhone, nLogKind, strSearch, true, false}, 0);
    const std::string sql = st.Select(SmsLogColumnList("s.")) + st.Order();
    return AppendListRows(*this, "SmsLog_SearchList()", st, sql, st.where.Params(), list);
}

namespace {

// The conditions of a search by period, direction, line and other party.
void AddSearchConditions(Conditions& where, const SmsLogSearchFilter& filter)
{
    // Bounds are brought to the stored form first: "2024-04-01 00:00:00.000"
    // as text sorts after a message stored at "2024-04-01 00:00:00".
    if (!filter.strSmsTimeFrom.empty()) {
        const std::string from = where.Param(filter.strSmsTimeFrom);
        where.Add("dtSmsTime >= COALESCE(DATETIME(" + from + "), " + from + ")");
    }
    if (!filter.strSmsTimeTo.empty()) {
        const std::string to = where.Param(filter.strSmsTimeTo);
        where.Add("dtSmsTime <= COALESCE(DATETIME(" + to + "), " + to + ")");
    }
    if (filter.nSmsDirect == 1 || filter.nSmsDirect == 2)
        where.Add("nSmsDirect = " + where.Param(filter.nSmsDirect));
    // The user's line is the caller of a sent message and the callee of a
    // received one; the other party the reverse.
    const char* lineColumn = filter.nSmsDirect == 2 ? "szCalleePhone" : "szCallerPhone";
    const char* peerColumn = filter.nSmsDirect == 2 ? "szCallerPhone" : "szCalleePhone";
    if (!filter.strUserPhone.empty()) {
        const std::string line = where.Param(filter.strUserPhone);
        if (filter.nSmsDirect == 1 || filter.nSmsDirect == 2)
            where.Add(std::string("(") + lineColumn + " = " + line + ")");
        else
            where.Add("(szCallerPhone = " + line + " OR szCalleePhone = " + line + ")");
    }
    if (!filter.strPeerPhone.empty()) {
        const std::string peer = where.Param(filter.strPeerPhone);
        if (filter.nSmsDirect == 1 || filter.nSmsDirect == 2)
            where.Add(std::string("(") + peerColumn + " = " + peer + ")");
        else
            where.Add("(szCallerPhone = " + peer + " OR szCalleePhone = " + peer + ")");
    }
    if (!filter.strPeerPhoneSuffix.empty()) {
        const std::string like = where.Param("%" + EscapeLike(filter.strPeerPhoneSuffix)) + " ESCAPE '\\'";
        where.Add("((nSmsDirect = 1 AND szCalleePhone LIKE " + like + ") OR (nSmsDirect = 2 AND szCallerPhone LIKE " +
                  like + "))");
    }
}

} // namespace

int CQDBManager::SmsLog_Search(const SmsLogSearchFilter& filter, SmsLogOrder order, CSmsLogTbDataList& list)
{
    Conditions where(GetUserID());
    AddSearchConditions(where, filter);
    std::string sql = "SELECT " + SmsLogColumnList("") + " FROM SmsLog WHERE szUserID = ?1" + where.Text();
    if (order == SmsLogOrder::ReserveTimeDesc)
        sql += " ORDER BY dtReserveTime DESC";
    DbParams params = where.Params();
    if (filter.nMaxRows > 0) {
        params.emplace_back(filter.nMaxRows);
        sql += " LIMIT ?" + std::to_string(params.size());
    }

    return AppendSmsLogRows(*this, "SmsLog_Search()", sql, params, false, list);
}

int CQDBManager::SmsLog_SearchNumbers(const SmsLogSearchFilter& filter, std::vector<int64_t>& numbers)
{
    Conditions where(GetUserID());
    AddSearchConditions(where, filter);
    CppSQLite3Query q;
    if (!ExecSelect(q, "SELECT nSmsLogNo FROM SmsLog WHERE szUserID = ?1" + where.Text(), where.Params()))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow())
            numbers.push_back(q.getInt64Field(0));
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::SmsLog_SearchNumbers() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        numbers.clear();
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
