// Shared by the call-history operations: the CallLog columns in their stored
// order, the reading of one row into a record, and the test that a call
// number belongs to the logged-in user.
#pragma once

#include "CQDBManager.h"
#include "call_records.h"

#include <cstdint>

namespace CallLogRow {

// The 18 stored columns in table order. Named rather than "*" so that a
// later appended column never shifts what the readers take.
inline constexpr char kColumns[] =
    "szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, szCalleePhone, nCallResult, nCallKind, nAgType, "
    "nArNo, szPeerName, nCallMemoNo, szCallIdForRecord, nRecordFlag, nRecordUsed, bIsRecordFile, nAiRecord, nAiMemo";
// The same, qualified, for statements that join another table.
inline constexpr char kQualifiedColumns[] =
    "CallLog.szUserID, CallLog.nCallLogNo, CallLog.nCallDirect, CallLog.dtCallTime, CallLog.szCallerPhone, "
    "CallLog.szCalleePhone, CallLog.nCallResult, CallLog.nCallKind, CallLog.nAgType, CallLog.nArNo, "
    "CallLog.szPeerName, CallLog.nCallMemoNo, CallLog.szCallIdForRecord, CallLog.nRecordFlag, CallLog.nRecordUsed, "
    "CallLog.bIsRecordFile, CallLog.nAiRecord, CallLog.nAiMemo";

inline constexpr int kColumnCount = 18;

// Fills the stored fields from columns 0..17 of the row; the record's user is
// the logged-in user, never the row's. NULL reads as 0 or "".
inline void Read(const CppSQLite3Query& q, const std::string& userID, CCallLogTbData& rec)
{
    rec.m_strUserID = userID;
    rec.m_llCallLogNo = q.getInt64Field(1, 0);
    rec.m_nCallDirect = q.getIntField(2, 0);
    rec.m_strCallTime = q.getStringField(3, "");
    rec.m_strCallerPhone = q.getStringField(4, "");
    rec.m_strCalleePhone = q.getStringField(5, "");
    rec.m_nCallResult = q.getIntField(6, 0);
    rec.m_nCallKind = q.getIntField(7, 0);
    rec.m_nAgType = q.getIntField(8, 0);
    rec.m_llArNo = q.getInt64Field(9, 0);
    rec.m_strPeerName = q.getStringField(10, "");
    rec.m_llCallMemoNo = q.getInt64Field(11, 0);
    rec.m_strCallIdForRecord = q.getStringField(12, "");
    rec.m_nRecordFlag = q.getIntField(13, 0);
    rec.m_nRecordUsed = q.getIntField(14, 0);
    rec.m_bIsRecordFile = q.getIntField(15, 0);
    rec.m_nAiRecord = q.getIntField(16, 0);
    rec.m_nAiMemo = q.getIntField(17, 0);
}

// The transcript edits (AiScriptMod) have no user column: a call number is
// the user's when the user's call history holds it. *owned is false when the
// query fails.
inline int IsUsersCall(CQDBManager& db, int64_t llCallLogNo, bool* owned)
{
    *owned = false;
    int count = 0;
    const int ret = db.GetCount_ByQuery("SELECT COUNT(*) FROM CallLog WHERE szUserID = ? AND nCallLogNo = ?",
                                        {db.GetUserID(), llCallLogNo}, &count);
    if (ret != DBRET_OK)
        return ret;
    *owned = count > 0;
    return DBRET_OK;
}

} // namespace CallLogRow
