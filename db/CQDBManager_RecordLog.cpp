// Recordings of the user's calls, one row per recording of a call.
#include "CQDBManager.h"
#include "call_records.h"

#include <string>

namespace {

// ReadRow takes the columns by index, so this list and the one in kSelectOfCall must keep the same
// order.
const char kSelectOne[] = "SELECT szUserID, nCallLogNo, nRecordingId, dtBeginTime, dtEndTime, nSource FROM RecordLog "
                          "WHERE szUserID = ? AND nCallLogNo = ? AND nRecordingId = ?";
const char kSelectOfCall[] =
    "SELECT szUserID, nCallLogNo, nRecordingId, dtBeginTime, dtEndTime, nSource FROM RecordLog "
    "WHERE szUserID = ? AND nCallLogNo = ? ORDER BY nRecordingId";
// DATETIME turns a time into SQLite's own form, such as 2024-01-02T03:04 into 2024-01-02 03:04:00.
// Text it cannot parse becomes NULL, which ReadRow would give back as an empty string.
const char kInsert[] = "INSERT INTO RecordLog(szUserID, nCallLogNo, nRecordingId, dtBeginTime, dtEndTime, nSource) "
                       "VALUES(?, ?, ?, DATETIME(?), DATETIME(?), ?)";

// The record's user is the logged-in user; the event data is not stored and
// stays as it was.
void ReadRow(const CppSQLite3Query& q, const std::string& userID, CRecordLogTbData& rec)
{
    rec.m_strUserID = userID;
    // Column 0, the user, is not read, so the indexes start at 1.
    rec.m_llCallLogNo = q.getInt64Field(1, 0);
    rec.m_nRecordingId = q.getIntField(2, 0);
    rec.m_strBeginTime = q.getStringField(3, "");
    rec.m_strEndTime = q.getStringField(4, "");
    rec.m_nSource = q.getIntField(5, 0);
}

} // namespace

int CQDBManager::RecordLog_Get(int64_t llCallLogNo, int nRecordingId, CRecordLogTbData& rec)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, kSelectOne, {GetUserID(), llCallLogNo, nRecordingId}))
        return DBRET_SQL_ERROR;
    try {
        // A missing row also ends in DBRET_OK, with rec untouched. A caller has to tell the two
        // apart by the contents of rec, as RecordLog_Add does.
        if (!q.eof())
            ReadRow(q, GetUserID(), rec);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::RecordLog_Get() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", e.errorCode(), e.errorMessage(),
                 kSelectOne);
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::RecordLog_Add(const CRecordLogTbData& rec)
{
    // A failed read counts as no row: the insert then tells.
    CRecordLogTbData stored;
    RecordLog_Get(rec.m_llCallLogNo, rec.m_nRecordingId, stored);
    // Only a row that was found sets the number in stored: if call 12 already has recording 3, it
    // reads 12 and nothing is inserted.
    if (stored.m_llCallLogNo >= 1)
        return DBRET_PK_DUPLICATE;
    WriteLog("CQDBManager::RecordLog_Add() strQuery=%s", kInsert);
    return ExecQuery_Ret(kInsert, {GetUserID(), rec.m_llCallLogNo, rec.m_nRecordingId, rec.m_strBeginTime,
                                   rec.m_strEndTime, rec.m_nSource});
}

// Removes all of the user's recordings of the call, whatever their recording number.
int CQDBManager::RecordLog_Del(int64_t llCallLogNo)
{
    return ExecQuery_Ret("DELETE FROM RecordLog WHERE szUserID = ? AND nCallLogNo = ?", {GetUserID(), llCallLogNo});
}

int CQDBManager::RecordLog_GetList(int64_t llCallLogNo, CRecordLogTbDataList& list)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, kSelectOfCall, {GetUserID(), llCallLogNo}))
        return DBRET_SQL_ERROR;
    // Rows are gathered apart, so an exception halfway leaves the caller's list as it was.
    CRecordLogTbDataList rows;
    try {
        for (; !q.eof(); q.nextRow()) {
            CRecordLogTbData rec;
            ReadRow(q, GetUserID(), rec);
            rows.AddTail_Copy(&rec);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::RecordLog_GetList() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", e.errorCode(),
                 e.errorMessage(), kSelectOfCall);
        return DBRET_SQL_ERROR;
    }
    // Appends behind what the list already holds, without clearing it; splice moves the nodes
    // instead of copying them.
    list.m_listData.splice(list.m_listData.end(), rows.m_listData);
    return DBRET_OK;
}
