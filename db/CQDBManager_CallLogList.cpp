// Call-history lists: by list kind (whole or one page), by day range and
// memo text, and the typed search. Every statement is assembled from fixed
// pieces; every value is bound.
#include "CQDBManager.h"
#include "CQDBManager_CallLogRow.h"
#include "call_records.h"
#include "sql_like.h"

#include <string>

namespace {

enum LogKind {
    kLogKindAll = 0,
    kLogKindOutgoing = 1,
    kLogKindIncoming = 2,
    kLogKindMissed = 3,
    kLogKindMobile = 4,
    kLogKindRecorded = 5,
    kLogKindAiMemo = 6,
};

// Ties in the call time are broken by the number so that pages never
// overlap or skip a row.
const char kNewestFirst[] = " ORDER BY CallLog.dtCallTime DESC, CallLog.nCallLogNo DESC";

class Statement {
public:
    void And(const char* condition) { m_where += std::string(" AND ") + condition; }
    template <typename... V> void And(const char* condition, V&&... values)
    {
        And(condition);
        (m_params.emplace_back(std::forward<V>(values)), ...);
    }
    const std::string& Where() const { return m_where; }
    DbParams& Params() { return m_params; }

private:
    std::string m_where;
    DbParams m_params;
};

// The list kind's call-kind test, and for kinds 5 and 6 the recording test.
void AddLogKind(Statement& st, int nLogKind)
{
    switch (nLogKind) {
    case kLogKindAll:
        break;
    case kLogKindOutgoing:
        st.And("(CallLog.nCallKind = ? OR CallLog.nCallKind = ?)", 2, 5);
        break;
    case kLogKindIncoming:
        st.And("CallLog.nCallKind = ?", 3);
        break;
    case kLogKindMissed:
        st.And("CallLog.nCallKind = ?", 4);
        break;
    case kLogKindMobile:
        st.And("CallLog.nCallKind = ?", 7);
        break;
    case kLogKindRecorded:
        st.And("CallLog.bIsRecordFile = 1 AND (CallLog.nAiMemo = 0 OR CallLog.nAiMemo IS NULL)");
        break;
    case kLogKindAiMemo:
        st.And("CallLog.nAiMemo = 1");
        break;
    default:
        st.And("CallLog.nCallKind = ?", 0);
        break;
    }
}

// The user's own side of the call is the line: the caller of an outgoing
// call, the callee of an incoming one.
void AddUserLine(Statement& st, const std::string& strUserPhone)
{
    if (!strUserPhone.empty())
        st.And("((CallLog.nCallDirect = 1 AND CallLog.szCallerPhone = ?) OR "
               "(CallLog.nCallDirect = 2 AND CallLog.szCalleePhone = ?))",
               strUserPhone, strUserPhone);
}

// A whole-day range: a call at midnight of the first day and at the last
// second of the last day are inside. Times are stored as
// "YYYY-MM-DD HH:MM:SS", so the day texts compare correctly.
void AddDayRange(Statement& st, const std::string& from, const std::string& to)
{
    if (!from.empty())
        st.And("CallLog.dtCallTime >= DATE(?)", from.substr(0, 10));
    if (!to.empty())
        st.And("CallLog.dtCallTime < DATE(?, '+1 day')", to.substr(0, 10));
}

Statement ListStatement(const std::string& user, const CQDBManager::CallLogListFilter& f)
{
    Statement st;
    st.Params().emplace_back(user);
    AddUserLine(st, f.strUserPhone);
    AddLogKind(st, f.nLogKind);
    if (f.bSearchAlways || !f.strSearch.empty()) {
        const std::string like = LikeContains(f.strSearch);
        st.And("(CallLog.szPeerName LIKE ? ESCAPE '\\' OR CallLog.szCalleePhone LIKE ? ESCAPE '\\' OR "
               "CallLog.szCallerPhone LIKE ? ESCAPE '\\')",
               like, like, like);
    }
    if (f.nClass >= 1)
        st.And("EXISTS (SELECT 1 FROM CallClass WHERE CallClass.nCallLogNo = CallLog.nCallLogNo AND "
               "CallClass.nClass = ?)",
               f.nClass);
    return st;
}

// The class comes with the row, through the user's own call row. As a
// column expression it is read only for the rows a page returns, not for
// the rows its offset skips.
const std::string kClassColumn =
    ", (SELECT CallClass.nClass FROM CallClass WHERE CallClass.nCallLogNo = CallLog.nCallLogNo)";
const std::string kListSelect =
    std::string("SELECT ") + CallLogRow::kQualifiedColumns + kClassColumn + " FROM CallLog WHERE CallLog.szUserID = ?";
const std::string kListCount = "SELECT COUNT(*) FROM CallLog WHERE CallLog.szUserID = ?";

// Reads every row of a query of the call columns (and, with withClass, the
// class in column 18) into the list. Nothing is appended on failure.
int ReadCallRows(CQDBManager& db, const char* where, const std::string& sql, const DbParams& params, bool withClass,
                 CCallLogTbDataList& list)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    CCallLogTbDataList rows;
    try {
        for (; !q.eof(); q.nextRow()) {
            CCallLogTbData rec;
            CallLogRow::Read(q, db.GetUserID(), rec);
            if (withClass)
                rec.m_nClass = q.getIntField(CallLogRow::kColumnCount, 0);
            rows.m_listData.push_back(std::make_unique<CCallLogTbData>(std::move(rec)));
        }
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("%s ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", where, e.errorCode(), e.errorMessage(), sql.c_str());
        return DBRET_SQL_ERROR;
    }
    list.m_listData.splice(list.m_listData.end(), rows.m_listData);
    return DBRET_OK;
}

} // namespace

int CQDBManager::CallLog_GetList_ByLogKind(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                                           int nClass, CCallLogTbDataList& list)
{
    Statement st = ListStatement(GetUserID(), {strUserPhone, nLogKind, strSearch, false, nClass});
    const std::string sql = kListSelect + st.Where() + kNewestFirst;
    WriteLog("CQDBManager::CallLog_GetList_ByLogKind() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_GetList_ByLogKind()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_SearchList(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                                    int nClass, CCallLogTbDataList& list)
{
    Statement st = ListStatement(GetUserID(), {strUserPhone, nLogKind, strSearch, true, nClass});
    const std::string sql = kListSelect + st.Where() + kNewestFirst;
    WriteLog("CQDBManager::CallLog_SearchList() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_SearchList()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_GetPage_ByLogKind(const CallLogListFilter& filter, int nOffset, int nLimit,
                                           CCallLogTbDataList& list)
{
    if (nLimit <= 0)
        return DBRET_OK;
    Statement st = ListStatement(GetUserID(), filter);
    const std::string sql = kListSelect + st.Where() + kNewestFirst + " LIMIT ? OFFSET ?";
    st.Params().emplace_back(nLimit);
    st.Params().emplace_back(nOffset < 0 ? 0 : nOffset);
    WriteLog("CQDBManager::CallLog_GetPage_ByLogKind() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_GetPage_ByLogKind()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_GetCount_ByLogKind(const CallLogListFilter& filter, int& nCount)
{
    Statement st = ListStatement(GetUserID(), filter);
    return GetCount_ByQuery(kListCount + st.Where(), st.Params(), &nCount);
}

int CQDBManager::CallLog_GetList_ByLogKindWithDateAndMemo(const std::string& strUserPhone, int nLogKind,
                                                          const std::string& strSearch, const std::string& strFrom,
                                                          const std::string& strTo, const std::string& strMemoSearch,
                                                          CCallLogTbDataList& list)
{
    Statement st;
    st.Params().emplace_back(GetUserID());
    std::string sql = kListSelect;
    if (!strMemoSearch.empty()) {
        // The memo is the user's own: memo numbers of different users may
        // coincide (private memos are numbered on the PC).
        sql = std::string("SELECT ") + CallLogRow::kQualifiedColumns + kClassColumn +
              " FROM CallLog INNER JOIN CallMemo ON CallMemo.szUserID = CallLog.szUserID AND "
              "CallMemo.nCallMemoNo = CallLog.nCallMemoNo WHERE CallLog.szUserID = ?";
        const std::string like = LikeContains(strMemoSearch);
        st.And("(CallMemo.szMemoTitle LIKE ? ESCAPE '\\' OR CallMemo.szMemo LIKE ? ESCAPE '\\')", like, like);
    }
    AddUserLine(st, strUserPhone);
    AddLogKind(st, nLogKind);
    AddDayRange(st, strFrom, strTo);
    if (!strSearch.empty()) {
        const std::string like = LikeContains(strSearch);
        st.And("(CallLog.szCalleePhone LIKE ? ESCAPE '\\' OR CallLog.szCallerPhone LIKE ? ESCAPE '\\')", like, like);
    }
    sql += st.Where() + kNewestFirst;
    WriteLog("CQDBManager::CallLog_GetList_ByLogKindWithDateAndMemo() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_GetList_ByLogKindWithDateAndMemo()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_Search(const CallLogSearch& c, CallLogOrder order, CCallLogTbDataList& list)
{
    Statement st;
    st.Params().emplace_back(GetUserID());
    AddDayRange(st, c.strFromDate, c.strToDate);
    if (c.nCallDirect == 1 || c.nCallDirect == 2)
        st.And("CallLog.nCallDirect = ?", c.nCallDirect);
    if (!c.strLinePhone.empty()) {
        if (c.nCallDirect == 1)
            st.And("CallLog.szCallerPhone = ?", c.strLinePhone);
        else if (c.nCallDirect == 2)
            st.And("CallLog.szCalleePhone = ?", c.strLinePhone);
        else
            st.And("(CallLog.szCallerPhone = ? OR CallLog.szCalleePhone = ?)", c.strLinePhone, c.strLinePhone);
    }
    if (!c.strPeerPhone.empty()) {
        if (c.nCallDirect == 1)
            st.And("CallLog.szCalleePhone = ?", c.strPeerPhone);
        else if (c.nCallDirect == 2)
            st.And("CallLog.szCallerPhone = ?", c.strPeerPhone);
        else
            st.And("(CallLog.szCallerPhone = ? OR CallLog.szCalleePhone = ?)", c.strPeerPhone, c.strPeerPhone);
    }
    if (!c.strPeerPhoneEndsWith.empty()) {
        const std::string like = "%" + EscapeLike(c.strPeerPhoneEndsWith);
        st.And("((CallLog.nCallDirect = 1 AND CallLog.szCalleePhone LIKE ? ESCAPE '\\') OR "
               "(CallLog.nCallDirect = 2 AND CallLog.szCallerPhone LIKE ? ESCAPE '\\'))",
               like, like);
    }
    if (c.bWithoutRecordFile)
        st.And("COALESCE(CallLog.bIsRecordFile, 0) != 1");
    if (!c.strCallTimeAfter.empty())
        st.And("CallLog.dtCallTime > DATETIME(?, ?)", c.strCallTimeAfter,
               (c.nAfterSeconds < 0 ? "" : "+") + std::to_string(c.nAfterSeconds) + " seconds");

    std::string sql = std::string("SELECT ") + CallLogRow::kQualifiedColumns +
                      " FROM CallLog WHERE CallLog.szUserID = ?" + st.Where();
    switch (order) {
    case CallLogOrder::CallTimeDesc:
        sql += kNewestFirst;
        break;
    case CallLogOrder::CallTimeAsc:
        sql += " ORDER BY CallLog.dtCallTime ASC, CallLog.nCallLogNo ASC";
        break;
    case CallLogOrder::None:
        break;
    }
    if (c.nLimit > 0) {
        sql += " LIMIT ?";
        st.Params().emplace_back(c.nLimit);
    }
    return ReadCallRows(*this, "CQDBManager::CallLog_Search()", sql, st.Params(), false, list);
}
