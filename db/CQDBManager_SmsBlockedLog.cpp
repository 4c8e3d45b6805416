// Messages that the service reported as blocked, kept apart from SmsLog.
#include "CQDBManager.h"

#include "halvick_schema.h"
#include "sms_log_rows.h"
#include "sql_like.h"

int CQDBManager::SmsBlockedLog_CreateTable()
{
    return ExecQuery_Ret(HalvickSchema::kSmsBlockedLogCreate);
}

int CQDBManager::SmsBlockedLog_Add(const CSmsLogTbData& smsLog)
{
    if (smsLog.m_nBlock != 1 && smsLog.m_nBlock != 2)
        return DBRET_NOT_BLOCKED;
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

int CQDBManager::SmsBlockedLog_GetList(const std::string& strUserPhone, const std::string& strSearch,
                                       CSmsLogTbDataList& list)
{
    std::string sql = "SELECT " + SmsLogColumnList("") + ", nBlock FROM SmsBlockedLog WHERE szUserID = ?1";
    DbParams params = {GetUserID()};
    if (!strUserPhone.empty()) {
        params.emplace_back(strUserPhone);
        sql += " AND nSmsDirect = 2 AND szCalleePhone = ?2";
    }
    if (!strSearch.empty()) {
        params.emplace_back(LikeContains(strSearch));
        const std::string like = "?" + std::to_string(params.size()) + " ESCAPE '\\'";
        sql += " AND ((szMessage LIKE " + like + ") OR (szPeerName LIKE " + like + ") OR (szCalleePhone LIKE " + like +
               ") OR (szReplyPhone LIKE " + like + "))";
    }
    sql += " ORDER BY dtReserveTime DESC";

    return AppendSmsLogRows(*this, "SmsBlockedLog_GetList()", sql, params, true, list);
}
