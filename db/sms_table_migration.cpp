// Copy of the earliest message layout (13 columns, kept in SmsLog2) into
// the current table SmsLog.
#include "CQDBManager.h"

int CQDBManager::SmsLog_TableData_Migration_A_to_C()
{
    static const char kInsert[] =
        "INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, szCalleePhone, szReplyPhone, "
        "nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, szPeerName, nReserveGroupNo, dtReserveTime) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, ?9, ?10, ?11, ?12, ?13, 0, ?4)";
    // A time the engine cannot read is kept as it was instead of failing the
    // NOT NULL column and with it the whole copy.
    static const char kSelect[] =
        "SELECT szUserID, nSmsLogNo, nSmsDirect, "
        "COALESCE(DATETIME(dtSmsTime), NULLIF(dtSmsTime, ''), DATETIME('NOW', 'LOCALTIME')), "
        "szCallerPhone, szCalleePhone, szReplyPhone, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, szPeerName "
        "FROM SmsLog2 ORDER BY szUserID ASC, dtSmsTime DESC";

    CppSQLite3Query q;
    if (!ExecSelect(q, kSelect))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow()) {
            const DbParams row = {q.getStringField(0),  q.getInt64Field(1),  q.getInt64Field(2),
                                  q.getStringField(3),  q.getStringField(4), q.getStringField(5),
                                  q.getStringField(6),  q.getStringField(7), q.getInt64Field(8),
                                  q.getInt64Field(9),   q.getInt64Field(10), q.getInt64Field(11),
                                  q.getStringField(12)};
            if (IsLogEnabled())
                WriteLog("CQDBManager::SmsLog_TableData_Migration_A_to_C() strQuery=%s <- (%s, %lld)", kInsert,
                         LogMask(row[0].asText()).c_str(), static_cast<long long>(row[1].asInt()));
            if (!ExecQuery(kInsert, row))
                return DBRET_FAILED;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::SmsLog_TableData_Migration_A_to_C() ERROR. eNo=%d, eMsg=%s", e.errorCode(),
                 e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
