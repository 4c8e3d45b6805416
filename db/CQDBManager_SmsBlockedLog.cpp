// Messages that the service reported as blocked, kept apart from SmsLog.
#include "CQDBManager.h"

#include "halvick_schema.h"
#include "sms_log_rows.h"
#include "sql_like.h"
#include "text_match.h"

#include <algorithm>

// Stores blocked messages in a table of their own and reads them back as a full list, a page or a
// capped count. The three readers share one builder, which collects the FROM text, the WHERE text
// and the bound values together, so they select the same rows for the same line and search text.
// Each reader adds its own columns, order or limit, and passes the values on only once the SQL
// text is complete.
int CQDBManager::SmsBlockedLog_CreateTable()
{
    return ExecQuery_Ret(HalvickSchema::kSmsBlockedLogCreate);
}

// Only a block value of 1 or 2 is stored; with another value nothing is written. Unlike
// SmsLog_Add, which refuses a stored number, a row that conflicts on a unique key is replaced.
int CQDBManager::SmsBlockedLog_Add(const CSmsLogTbData& smsLog)
{
    if (smsLog.m_nBlock != 1 && smsLog.m_nBlock != 2)
        return DBRET_NOT_BLOCKED;
    // Placeholders are numbered because the time in ?4 serves both time expressions; the values
    // below must keep this order.
    const std::string sql =
        "INSERT OR REPLACE INTO SmsBlockedLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, "
        "szCalleePhone, szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, szPeerName, "
        "nReserveGroupNo, dtReserveTime, nBlock) VALUES(?1, ?2, ?3, " +
        SmsTimeExpr(4) + ", ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, " + ReserveTimeExpr(16, 4) + ", ?17)";
    return ExecQuery_Ret(sql, {GetUserID(), smsLog.m_llSmsLogNo, smsLog.m_nSmsDirect, smsLog.m_strSmsTime,
                               smsLog.m_strCallerPhone, smsLog.m_strCalleePhone, smsLog.m_strReplyPhone,
                               smsLog.m_nSmsType, ContentText(smsLog.m_strMessage), smsLog.m_nSmsResult, smsLog.m_nSmsKind,
                               smsLog.m_nAgType, smsLog.m_llArNo, smsLog.m_strPeerName, smsLog.m_llReserveGroupNo,
                               smsLog.m_strReserveTime, smsLog.m_nBlock});
}

namespace {

const std::vector<std::string> kSearchedColumns = {"szMessage", "szPeerName", "szCalleePhone", "szReplyPhone"};

// The blocked tab's list: messages blocked on one line (received there) or
// on every line, whose texts contain the search text; newest first, ties by
// the row as the time index walks them. nNeededRows: how many rows of it
// the statement reads at most (0: all).
struct BlockedListStatement {
    std::string from = "SmsBlockedLog b";
    std::string where = " WHERE b.szUserID = ?1";
    DbParams params;

    // The number is the list's size after the push: with the user ID already in, the first call
    // returns "?2".
    std::string Bind(DbValue value)
    {
        params.push_back(std::move(value));
        return "?" + std::to_string(params.size());
    }
};

BlockedListStatement BlockedList(CQDBManager& db, const std::string& strUserPhone, const std::string& strSearch,
                                 int nNeededRows)
{
    BlockedListStatement st;
    // The user ID must go in first, since the WHERE text already refers to it as ?1.
    st.params.emplace_back(db.GetUserID());
    const BindParamFn bind = [&st](DbValue value) { return st.Bind(std::move(value)); };
    if (!strUserPhone.empty())
        st.where += " AND b.nSmsDirect = 2 AND b.szCalleePhone = " + st.Bind(strUserPhone);
    if (!strSearch.empty()) {
        const CTextMatch match(db, TextIndexTable::SmsBlockedLog, kSearchedColumns, strSearch, nNeededRows,
                               TextScan::SharedByCountAndPages);
        st.from = match.From("b", bind);
        st.where += " AND " + match.Condition("b", bind);
    }
    return st;
}

// The rowid settles equal times, so that successive pages neither repeat nor skip a row.
const char kNewestFirst[] = " ORDER BY b.dtReserveTime DESC, b.rowid DESC";

}  // namespace

int CQDBManager::SmsBlockedLog_GetList(const std::string& strUserPhone, const std::string& strSearch,
                                       CSmsLogTbDataList& list)
{
    BlockedListStatement st = BlockedList(*this, strUserPhone, strSearch, 0);
    const std::string sql = "SELECT " + SmsLogColumnList("b.") + ", b.nBlock FROM " + st.from + st.where + kNewestFirst;
    return AppendSmsLogRows(*this, "SmsBlockedLog_GetList()", sql, st.params, true, list);
}

int CQDBManager::SmsBlockedLog_GetPage(const std::string& strUserPhone, const std::string& strSearch, int nOffset,
                                       int nLimit, CSmsLogTbDataList& list)
{
    // SQLite takes a negative LIMIT as no limit, so such a value must not reach the statement.
    if (nLimit <= 0)
        return DBRET_OK;
    nOffset = std::max(nOffset, 0);
    // Skipped rows are read too: offset 40 with limit 20 needs 60.
    BlockedListStatement st = BlockedList(*this, strUserPhone, strSearch, nOffset + nLimit);
    // Each placeholder carries its own number, so it doesn't matter which Bind runs first.
    const std::string sql = "SELECT " + SmsLogColumnList("b.") + ", b.nBlock FROM " + st.from + st.where +
                            kNewestFirst + " LIMIT " + st.Bind(nLimit) + " OFFSET " + st.Bind(nOffset);
    return AppendSmsLogRows(*this, "SmsBlockedLog_GetPage()", sql, st.params, true, list);
}

int CQDBManager::SmsBlockedLog_CountUpTo(const std::string& strUserPhone, const std::string& strSearch, int nLimit,
                                         int& nCount)
{
    nCount = 0;
    BlockedListStatement st = BlockedList(*this, strUserPhone, strSearch, std::max(nLimit, 0));
    // The limit sits inside the counted subquery, so reading stops there: 250 matches with a limit
    // of 100 give 100. A limit of 0 or less counts them all.
    std::string inner = "SELECT 1 FROM " + st.from + st.where;
    if (nLimit > 0)
        inner += " LIMIT " + st.Bind(nLimit);
    return GetCount_ByQuery("SELECT COUNT(*) FROM (" + inner + ")", st.params, &nCount);
}
