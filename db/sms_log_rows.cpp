/*
 * Builds SQL fragments for the message tables and turns the rows of a message query into records.
 * Rows are read by position, so a SELECT given to AppendSmsLogRows has to start with the columns
 * in the order of SmsLogColumnList, with the block number right behind them when it is wanted. A
 * failing query or row read reaches the caller as a return code, not as an exception.
 */
#include "sms_log_rows.h"

#include "CQDBManager.h"
#include "halvick_schema.h"

#include <memory>

std::string SmsLogColumnList(const std::string& prefix)
{
    std::string list;
    for (const std::string& column : HalvickSchema::SmsLogColumns()) {
        if (!list.empty())
            list += ", ";
        list += prefix + column;
    }
    return list;
}

void ReadSmsLogRow(const CppSQLite3Query& q, const std::string& userID, CSmsLogTbData& record)
{
    record.m_strUserID = userID;
    record.m_llSmsLogNo = q.getInt64Field(1);
    record.m_nSmsDirect = q.getIntField(2);
    record.m_strSmsTime = q.getStringField(3);
    record.m_strCallerPhone = q.getStringField(4);
    record.m_strCalleePhone = q.getStringField(5);
    record.m_strReplyPhone = q.getStringField(6);
    record.m_nSmsType = q.getIntField(7);
    record.m_strMessage = q.getStringField(8);
    record.m_nSmsResult = q.getIntField(9);
    record.m_nSmsKind = q.getIntField(10);
    record.m_nAgType = q.getIntField(11);
    record.m_llArNo = q.getInt64Field(12);
    record.m_strPeerName = q.getStringField(13);
    record.m_llReserveGroupNo = q.getInt64Field(14);
    record.m_strReserveTime = q.getStringField(15);
}

std::string SmsTimeExpr(int smsTimeParam)
{
    const std::string p = "?" + std::to_string(smsTimeParam);
    return "COALESCE(DATETIME(" + p + "), DATETIME('NOW', 'LOCALTIME'))";
}

std::string ReserveTimeExpr(int reserveTimeParam, int smsTimeParam)
{
    // DATETIME gives NULL for a text it cannot read, and COALESCE then goes on to the next value.
    // With (16, 4) the result is COALESCE(DATETIME(?16), DATETIME(?4), DATETIME('NOW',
    // 'LOCALTIME')).
    const std::string r = "?" + std::to_string(reserveTimeParam);
    const std::string s = "?" + std::to_string(smsTimeParam);
    return "COALESCE(DATETIME(" + r + "), DATETIME(" + s + "), DATETIME('NOW', 'LOCALTIME'))";
}

int AppendSmsLogRows(CQDBManager& db, const char* operation, const std::string& sql, const DbParams& params,
                     bool withBlock, CSmsLogTbDataList& list)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow()) {
            auto record = std::make_unique<CSmsLogTbData>();
            ReadSmsLogRow(q, db.GetUserID(), *record);
            if (withBlock)
                record->m_nBlock = q.getIntField(16);
            list.m_listData.push_back(std::move(record));
        }
    } catch (const CppSQLite3Exception& e) {
        // Records of the rows before the failing one stay in the list; a caller that wants all or
        // nothing has to drop them.
        db.WriteLog("CQDBManager::%s ERROR. eNo=%d, eMsg=%s", operation, e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
