// Call-history lists: by list kind (whole or one page), by day range and
// memo text, and the typed search. Every statement is assembled from fixed
// pieces; every value is bound.
#include "CQDBManager.h"
#include "CQDBManager_CallLogRow.h"
#include "call_peer_key.h"
#include "call_records.h"
#include "sql_like.h"
#include "text_match.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

// The search's order over columns named with prefix ("CallLog." or "").
std::string OrderOf(CQDBManager::CallLogOrder order, const std::string& prefix)
{
    switch (order) {
    case CQDBManager::CallLogOrder::CallTimeDesc:
        return " ORDER BY " + prefix + "dtCallTime DESC, " + prefix + "nCallLogNo DESC";
    case CQDBManager::CallLogOrder::CallTimeAsc:
        return " ORDER BY " + prefix + "dtCallTime ASC, " + prefix + "nCallLogNo ASC";
    case CQDBManager::CallLogOrder::None:
        break;
    }
    return "";
}

const std::vector<std::string> kNameAndNumbers = {"szPeerName", "szCalleePhone", "szCallerPhone"};
const std::vector<std::string> kNumbers = {"szCalleePhone", "szCallerPhone"};

// A statement's FROM and WHERE texts and its values, every value a numbered
// parameter.
class Statement {
public:
    std::string Bind(DbValue value)
    {
        m_params.push_back(std::move(value));
        return "?" + std::to_string(m_params.size());
    }
    BindParamFn Binder()
    {
        return [this](DbValue value) { return Bind(std::move(value)); };
    }
    void And(const std::string& condition) { m_where += " AND " + condition; }
    template <typename... V> void And(const std::string& condition, V&&... values)
    {
        // Each "%" of the condition takes the next value's placeholder.
        std::vector<DbValue> bound;
        (bound.emplace_back(std::forward<V>(values)), ...);
        std::string text;
        size_t next = 0;
        for (const char c : condition) {
            if (c == '%' && next < bound.size())
                text += Bind(std::move(bound[next++]));
            else
                text += c;
        }
        And(text);
    }
    std::string from = "CallLog";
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
        st.And("(CallLog.nCallKind = % OR CallLog.nCallKind = %)", 2, 5);
        break;
    case kLogKindIncoming:
        st.And("CallLog.nCallKind = %", 3);
        break;
    case kLogKindMissed:
        st.And("CallLog.nCallKind = %", 4);
        break;
    case kLogKindMobile:
        st.And("CallLog.nCallKind = %", 7);
        break;
    case kLogKindRecorded:
        st.And("CallLog.bIsRecordFile = 1 AND (CallLog.nAiMemo = 0 OR CallLog.nAiMemo IS NULL)");
        break;
    case kLogKindAiMemo:
        st.And("CallLog.nAiMemo = 1");
        break;
    default:
        st.And("CallLog.nCallKind = %", 0);
        break;
    }
}

// The user's own side of the call is the line: the caller of an outgoing
// call, the callee of an incoming one.
void AddUserLine(Statement& st, const std::string& strUserPhone)
{
    if (strUserPhone.empty())
        return;
    const std::string line = st.Bind(strUserPhone);
    st.And("((CallLog.nCallDirect = 1 AND CallLog.szCallerPhone = " + line +
           ") OR (CallLog.nCallDirect = 2 AND CallLog.szCalleePhone = " + line + "))");
}

// A whole-day range: a call at midnight of the first day and at the last
// second of the last day are inside. Times are stored as
// "YYYY-MM-DD HH:MM:SS", so the day texts compare correctly.
void AddDayRange(Statement& st, const std::string& from, const std::string& to)
{
    if (!from.empty())
        st.And("CallLog.dtCallTime >= DATE(%)", from.substr(0, 10));
    if (!to.empty())
        st.And("CallLog.dtCallTime < DATE(%, '+1 day')", to.substr(0, 10));
}

// The list of a filter; nNeededRows: how many rows of it the statement
// reads at most (0: all), which decides how a search text is looked for.
Statement ListStatement(CQDBManager& db, const CQDBManager::CallLogListFilter& f, int nNeededRows)
{
    Statement st;
    const std::string user = st.Bind(db.GetUserID());
    if (f.bSearchAlways || !f.strSearch.empty()) {
        const CTextMatch match(db, TextIndexTable::CallLog, kNameAndNumbers, f.strSearch, nNeededRows,
                               TextScan::SharedByCountAndPages);
        st.from = match.From("CallLog", st.Binder());
        st.And(match.Condition("CallLog", st.Binder()));
    }
    st.And("CallLog.szUserID = " + user);
    AddUserLine(st, f.strUserPhone);
    AddLogKind(st, f.nLogKind);
    if (f.nClass >= 1)
        st.And("EXISTS (SELECT 1 FROM CallClass WHERE CallClass.nCallLogNo = CallLog.nCallLogNo AND "
               "CallClass.nClass = %)",
               f.nClass);
    return st;
}

// The class comes with the row, through the user's own call row. As a
// column expression it is read only for the rows a page returns, not for
// the rows its offset skips.
const std::string kClassColumn =
    ", (SELECT CallClass.nClass FROM CallClass WHERE CallClass.nCallLogNo = CallLog.nCallLogNo)";
const std::string kListColumns = std::string("SELECT ") + CallLogRow::kQualifiedColumns + kClassColumn;

std::string ListSql(const Statement& st)
{
    // The WHERE text starts with " AND ": the first condition goes in as it is.
    return kListColumns + " FROM " + st.from + " WHERE" + st.Where().substr(4) + kNewestFirst;
}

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
    Statement st = ListStatement(*this, {strUserPhone, nLogKind, strSearch, false, nClass}, 0);
    const std::string sql = ListSql(st);
    WriteLog("CQDBManager::CallLog_GetList_ByLogKind() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_GetList_ByLogKind()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_SearchList(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                                    int nClass, CCallLogTbDataList& list)
{
    Statement st = ListStatement(*this, {strUserPhone, nLogKind, strSearch, true, nClass}, 0);
    const std::string sql = ListSql(st);
    WriteLog("CQDBManager::CallLog_SearchList() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_SearchList()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_GetPage_ByLogKind(const CallLogListFilter& filter, int nOffset, int nLimit,
                                           CCallLogTbDataList& list)
{
    if (nLimit <= 0)
        return DBRET_OK;
    nOffset = std::max(nOffset, 0);
    Statement st = ListStatement(*this, filter, nOffset + nLimit);
    const std::string sql = ListSql(st) + " LIMIT " + st.Bind(nLimit) + " OFFSET " + st.Bind(nOffset);
    WriteLog("CQDBManager::CallLog_GetPage_ByLogKind() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_GetPage_ByLogKind()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_CountUpTo_ByLogKind(const CallLogListFilter& filter, int nLimit, int& nCount)
{
    nCount = 0;
    Statement st = ListStatement(*this, filter, std::max(nLimit, 0));
    std::string inner = "SELECT 1 FROM " + st.from + " WHERE" + st.Where().substr(4);
    if (nLimit > 0)
        inner += " LIMIT " + st.Bind(nLimit);
    return GetCount_ByQuery("SELECT COUNT(*) FROM (" + inner + ")", st.Params(), &nCount);
}

int CQDBManager::CallLog_GetCount_ByLogKind(const CallLogListFilter& filter, int& nCount)
{
    return CallLog_CountUpTo_ByLogKind(filter, 0, nCount);
}

int CQDBManager::CallLog_ForEach_ByLogKind(const CallLogListFilter& filter,
                                           const std::function<bool(const CCallLogTbData&)>& fn)
{
    Statement st = ListStatement(*this, filter, 0);
    const std::string sql = ListSql(st);
    WriteLog("CQDBManager::CallLog_ForEach_ByLogKind() strQuery=%s", sql.c_str());
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, st.Params()))
        return DBRET_SQL_ERROR;
    try {
        CCallLogTbData rec;
        for (; !q.eof(); q.nextRow()) {
            CallLogRow::Read(q, GetUserID(), rec);
            rec.m_nClass = q.getIntField(CallLogRow::kColumnCount, 0);
            if (!fn(rec))
                break;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallLog_ForEach_ByLogKind() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::CallLog_GetList_ByLogKindWithDateAndMemo(const std::string& strUserPhone, int nLogKind,
                                                          const std::string& strSearch, const std::string& strFrom,
                                                          const std::string& strTo, const std::string& strMemoSearch,
                                                          CCallLogTbDataList& list)
{
    Statement st;
    st.And("CallLog.szUserID = " + st.Bind(GetUserID()));
    if (!strMemoSearch.empty()) {
        // The memo is the user's own: memo numbers of different users may
        // coincide (private memos are numbered on the PC). The days' calls
        // lead; the memo text only keeps or drops them.
        st.from = "CallLog INNER JOIN CallMemo ON CallMemo.szUserID = CallLog.szUserID AND "
                  "CallMemo.nCallMemoNo = CallLog.nCallMemoNo";
        const CTextMatch memo(*this, TextIndexTable::CallMemo, {"szMemoTitle", "szMemo"}, strMemoSearch, 0);
        st.And(memo.Filter("CallMemo", st.Binder()));
    }
    AddUserLine(st, strUserPhone);
    AddLogKind(st, nLogKind);
    AddDayRange(st, strFrom, strTo);
    if (!strSearch.empty()) {
        const CTextMatch numbers(*this, TextIndexTable::CallLog, kNumbers, strSearch, 0);
        st.And(numbers.Filter("CallLog", st.Binder()));
    }
    const std::string sql = ListSql(st);
    WriteLog("CQDBManager::CallLog_GetList_ByLogKindWithDateAndMemo() strQuery=%s", sql.c_str());
    return ReadCallRows(*this, "CQDBManager::CallLog_GetList_ByLogKindWithDateAndMemo()", sql, st.Params(), true, list);
}

int CQDBManager::CallLog_Search(const CallLogSearch& c, CallLogOrder order, CCallLogTbDataList& list)
{
    Statement st;
    st.And("CallLog.szUserID = " + st.Bind(GetUserID()));
    AddDayRange(st, c.strFromDate, c.strToDate);
    if (c.nCallDirect == 1 || c.nCallDirect == 2)
        st.And("CallLog.nCallDirect = %", c.nCallDirect);
    if (!c.strLinePhone.empty()) {
        if (c.nCallDirect == 1)
            st.And("CallLog.szCallerPhone = %", c.strLinePhone);
        else if (c.nCallDirect == 2)
            st.And("CallLog.szCalleePhone = %", c.strLinePhone);
        else
            st.And("(CallLog.szCallerPhone = % OR CallLog.szCalleePhone = %)", c.strLinePhone, c.strLinePhone);
    }
    if (!c.strPeerPhone.empty()) {
        if (c.nCallDirect == 1)
            st.And("CallLog.szCalleePhone = %", c.strPeerPhone);
        else if (c.nCallDirect == 2)
            st.And("CallLog.szCallerPhone = %", c.strPeerPhone);
        else
            st.And("(CallLog.szCallerPhone = % OR CallLog.szCalleePhone = %)", c.strPeerPhone, c.strPeerPhone);
    }
    if (c.bWithoutRecordFile)
        st.And("COALESCE(CallLog.bIsRecordFile, 0) != 1");
    if (!c.strCallTimeAfter.empty())
        st.And("CallLog.dtCallTime > DATETIME(%, %)", c.strCallTimeAfter,
               (c.nAfterSeconds < 0 ? "" : "+") + std::to_string(c.nAfterSeconds) + " seconds");
    if (!c.results.empty()) {
        std::string in;
        for (const int result : c.results)
            in += (in.empty() ? "" : ", ") + st.Bind(result);
        st.And("CallLog.nCallResult IN (" + in + ")");
    }

    const std::string select =
        std::string("SELECT ") + CallLogRow::kQualifiedColumns + " FROM CallLog WHERE" + st.Where().substr(4);
    const std::string limit = c.nLimit > 0 ? " LIMIT " + st.Bind(c.nLimit) : "";
    std::string sql;
    if (c.strPeerPhoneEndsWith.empty()) {
        sql = select + OrderOf(order, "CallLog.") + limit;
    } else {
        // The candidates come from the index of the reversed numbers, so a
        // number never seen reads no call; LIKE decides. The calls of the
        // number itself are read newest first and only as far as needed,
        // also when it has called many times (a withheld caller); the
        // longer numbers that end with it are few.
        const std::string ending = st.Bind(c.strPeerPhoneEndsWith);
        const std::string like = st.Bind("%" + EscapeLike(c.strPeerPhoneEndsWith));
        const std::string match = " AND ((CallLog.nCallDirect = 1 AND CallLog.szCalleePhone LIKE " + like +
                                  " ESCAPE '\\') OR (CallLog.nCallDirect = 2 AND CallLog.szCallerPhone LIKE " +
                                  like + " ESCAPE '\\'))";
        sql = "SELECT * FROM (SELECT * FROM (" + select + " AND " + CallPeerKey::SameKeyCondition(ending) + match +
              OrderOf(order, "CallLog.") + limit + ") UNION ALL " + select + " AND " +
              CallPeerKey::LongerKeyCondition(ending) + match + ")" + OrderOf(order, "") + limit;
    }
    return ReadCallRows(*this, "CQDBManager::CallLog_Search()", sql, st.Params(), false, list);
}
