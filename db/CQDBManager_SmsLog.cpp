// The message history: sent, received, failed and scheduled messages.
#include "CQDBManager.h"

#include "sms_log_rows.h"
#include "sql_like.h"

#include <memory>
#include <set>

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

// The conditions shared by the tab lists: kind, line and search text, on
// the message table under alias "s".
void AddListConditions(Conditions& where, int nStoredKind, const std::string& strUserPhone, bool bSearch,
                       const std::string& strSearch)
{
    if (nStoredKind != kSmsKindAll)
        where.Add("s.nSmsKind = " + where.Param(nStoredKind));
    if (!strUserPhone.empty()) {
        const std::string line = where.Param(strUserPhone);
        where.Add("((s.nSmsDirect = 1 AND s.szCallerPhone = " + line +
                  ") OR (s.nSmsDirect = 2 AND s.szCalleePhone = " + line + "))");
    }
    if (bSearch) {
        const std::string like = where.Param(LikeContains(strSearch)) + " ESCAPE '\\'";
        where.Add("((s.szMessage LIKE " + like + ") OR (s.szPeerName LIKE " + like + ") OR (s.szCalleePhone LIKE " +
                  like + ") OR (s.szReplyPhone LIKE " + like + "))");
    }
}

}  // namespace

int CQDBManager::SmsLog_Add(const CSmsLogTbData& smsLog)
{
    CSmsLogTbData existing;
    SmsLog_Get(smsLog.m_llSmsLogNo, existing);
    if (existing.m_llSmsLogNo > 0)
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
        return ExecQuery_Ret("DELETE FROM SmsLog WHERE szUserID = ?", {GetUserID()});
    return ExecQuery_Ret("DELETE FROM SmsLog WHERE szUserID = ? AND nSmsKind = ?", {GetUserID(), nSmsKind});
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
    Conditions where(GetUserID());
    AddListConditions(where, StoredKindOfLogKind(nLogKind), strUserPhone, !strSearch.empty(), strSearch);
    const std::string sql = "SELECT " + SmsLogColumnList("s.") + " FROM SmsLog s WHERE s.szUserID = ?1" + where.Text() +
                            " ORDER BY s.dtReserveTime DESC";
    WriteLog("CQDBManager::SmsLog_GetList_BySmsKind() strQuery=%s", sql.c_str());

    return AppendSmsLogRows(*this, "SmsLog_GetList_BySmsKind()", sql, where.Params(), false, list);
}

int CQDBManager::SmsLog_GetList_ByLogKind_ForReserve(const std::string& strUserPhone, int nLogKind,
                                                     const std::string& strSearch, CSmsLogTbDataList& list)
{
    if (nLogKind != 0 && nLogKind != 3)
        return DBRET_FAILED;

    Conditions where(GetUserID());
    AddListConditions(where, StoredKindOfLogKind(nLogKind), strUserPhone, !strSearch.empty(), strSearch);
    // Columns 16 and 17: the scheduled message's group and the number of the
    // group's members that are still scheduled messages of the user. Members
    // of one send share their display time; the member whose number names
    // the group comes first among them.
    const std::string sql =
        "SELECT " + SmsLogColumnList("s.") +
        ", r.nReserveGroupNo, COALESCE(g.nCount, 0) FROM SmsLog s "
        "LEFT JOIN ReserveSmsLog r ON s.nSmsKind = 6 AND r.nSmsLogNo = s.nSmsLogNo "
        "LEFT JOIN (SELECT r2.nReserveGroupNo AS nGroupNo, COUNT(*) AS nCount FROM ReserveSmsLog r2 "
        "JOIN SmsLog s2 ON s2.szUserID = ?1 AND s2.nSmsLogNo = r2.nSmsLogNo AND s2.nSmsKind = 6 "
        "GROUP BY r2.nReserveGroupNo) g ON g.nGroupNo = r.nReserveGroupNo "
        "WHERE s.szUserID = ?1" +
        where.Text() + " ORDER BY s.dtReserveTime DESC, (s.nSmsLogNo = r.nReserveGroupNo) DESC, s.nSmsLogNo ASC";
    WriteLog("CQDBManager::SmsLog_GetList_ByLogKind_ForReserve() strQuery=%s", sql.c_str());

    CppSQLite3Query q;
    if (!ExecSelect(q, sql, where.Params()))
        return DBRET_SQL_ERROR;
    try {
        // A group shows once, through the first of its members that the list
        // reaches, so it stays listed while any member remains.
        std::set<int64_t> listedGroups;
        for (; !q.eof(); q.nextRow()) {
            int nReserveCount = 0;
            if (!q.fieldIsNull(16)) {
                if (!listedGroups.insert(q.getInt64Field(16)).second)
                    continue;
                nReserveCount = q.getIntField(17);
            }
            auto record = std::make_unique<CSmsLogTbData>();
            ReadSmsLogRow(q, GetUserID(), *record);
            record->m_nReserveCount = nReserveCount;
            list.m_listData.push_back(std::move(record));
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::SmsLog_GetList_ByLogKind_ForReserve() ERROR. eNo=%d, eMsg=%s", e.errorCode(),
                 e.errorMessage());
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
    if (!strSearch.empty())
        where.Add("(szMessage LIKE " + where.Param(LikeContains(strSearch)) + " ESCAPE '\\')");

    // Column 16 is nBlock: 1 or 2 for a blocked message, 0 for the others.
    const std::string columns = SmsLogColumnList("");
    const std::string sql = "SELECT " + columns + ", nBlock FROM SmsBlockedLog WHERE szUserID = ?1" + where.Text() +
                            " UNION ALL SELECT " + columns + ", 0 FROM SmsLog WHERE szUserID = ?1" + where.Text() +
                            " ORDER BY dtReserveTime DESC";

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
    Conditions where(GetUserID());
    AddListConditions(where, StoredKindOfLogKind(nLogKind), strUserPhone, true, strSearch);
    const std::string sql = "SELECT " + SmsLogColumnList("s.") + " FROM SmsLog s WHERE s.szUserID = ?1" + where.Text() +
                            " ORDER BY s.dtReserveTime DESC";

    return AppendSmsLogRows(*this, "SmsLog_SearchList()", sql, where.Params(), false, list);
}

int CQDBManager::SmsLog_Search(const SmsLogSearchFilter& filter, SmsLogOrder order, CSmsLogTbDataList& list)
{
    Conditions where(GetUserID());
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
