// Call history: adding with the merge rule, updates, provisional numbers,
// recording flags, deletes and reads by key.
#include "CQDBManager.h"
#include "CQDBManager_CallLogRow.h"
#include "call_records.h"

#include <string>

namespace {

// Shared by the reads that need the whole row. CallLogRow::Read takes the fields, so the column
// list and that reader have to change together.
const std::string kSelectByNo =
    std::string("SELECT ") + CallLogRow::kColumns + " FROM CallLog WHERE szUserID = ? AND nCallLogNo = ?";

// The call's time, bound twice: a time the engine cannot read is stored as the
// current time, as the message tables store theirs, so that the row does not
// pass for a placeholder without the call's data; an empty time stays empty.
#define HV_CALL_TIME "COALESCE(DATETIME(?), CASE WHEN ? = '' THEN NULL ELSE DATETIME('NOW', 'LOCALTIME') END)"

// 18 columns but 19 parameters, because HV_CALL_TIME takes the call time twice. Leaving out the
// second copy would shift every value after it by one column.
const char kInsert[] =
    "INSERT INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, szCalleePhone, nCallResult, "
    "nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, nRecordUsed, nRecordFlag, szCallIdForRecord, bIsRecordFile, "
    "nAiRecord, nAiMemo) VALUES(?, ?, ?, " HV_CALL_TIME ", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The six columns are the same ones CallLog_Add compares to recognise a duplicate. A column added
// here belongs in that comparison too, or a change in it alone would be reported as a duplicate
// and not stored.
const char kMergeSix[] =
    "UPDATE CallLog SET nCallMemoNo = ?, nAgType = ?, nArNo = ?, szPeerName = ?, nAiRecord = ?, nAiMemo = ? "
    "WHERE szUserID = ? AND nCallLogNo = ?";

// A row without the call's own data (a placeholder for a recording that came
// first) takes all of the call's data; what is known of its recording stays.
const char kComplete[] =
    "UPDATE CallLog SET nCallDirect = ?, dtCallTime = DATETIME(?), szCallerPhone = ?, szCalleePhone = ?, "
    "nCallResult = ?, nCallKind = ?, nAgType = ?, nArNo = ?, szPeerName = ?, nCallMemoNo = ?, nRecordUsed = ?, "
    "nRecordFlag = ?, szCallIdForRecord = COALESCE(NULLIF(?, ''), szCallIdForRecord), "
    "bIsRecordFile = MAX(COALESCE(bIsRecordFile, 0), ?), nAiRecord = MAX(COALESCE(nAiRecord, 0), ?), "
    "nAiMemo = MAX(COALESCE(nAiMemo, 0), ?) WHERE szUserID = ? AND nCallLogNo = ?";

// Leaves szCallIdForRecord and bIsRecordFile as stored. nRecordFlag comes before nRecordUsed here,
// the reverse of the order in kInsert, so a parameter list cannot be copied from one to the other.
const char kModByNo[] =
    "UPDATE CallLog SET nCallDirect = ?, dtCallTime = " HV_CALL_TIME ", szCallerPhone = ?, szCalleePhone = ?, "
    "nCallResult = ?, nCallKind = ?, nAgType = ?, nArNo = ?, szPeerName = ?, nCallMemoNo = ?, nRecordFlag = ?, "
    "nRecordUsed = ?, nAiRecord = ?, nAiMemo = ? WHERE szUserID = ? AND nCallLogNo = ?";

// Rows filed under the same recording identifier (exactly) take the call's
// values too, each keeping its own number.
const char kModByNoOrCallId[] =
    "UPDATE CallLog SET nCallDirect = ?, dtCallTime = " HV_CALL_TIME ", szCallerPhone = ?, szCalleePhone = ?, "
    "nCallResult = ?, nCallKind = ?, nAgType = ?, nArNo = ?, szPeerName = ?, nCallMemoNo = ?, szCallIdForRecord = ?, "
    "nRecordFlag = ?, nRecordUsed = ?, nAiRecord = ?, nAiMemo = ? "
    "WHERE szUserID = ? AND (nCallLogNo = ? OR szCallIdForRecord = ?)";

// Touches none of the recording columns: the used and record flags, the identifier, the file flag
// and the two AI flags keep their stored values.
const char kModWithoutRecord[] =
    "UPDATE CallLog SET nCallDirect = ?, dtCallTime = " HV_CALL_TIME ", szCallerPhone = ?, szCalleePhone = ?, "
    "nCallResult = ?, nCallKind = ?, nAgType = ?, nArNo = ?, szPeerName = ?, nCallMemoNo = ? "
    "WHERE szUserID = ? AND nCallLogNo = ?";

// The empty dtCallTime marks the row as a placeholder: CallLog_Add tests for it and then fills in
// the row with kComplete. A real time here would send the later call down the merge path, which
// stores just six of its values.
const char kInsertPlaceholder[] =
    "INSERT INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, szCalleePhone, nCallResult, "
    "nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, bIsRecordFile, nAiRecord, nAiMemo) "
    "VALUES(?, ?, -1, '', '', '', -1, -1, -1, -1, '', -1, ?, ?, ?)";

// Overwrites the three flags, so a lower mode also clears what a higher one set. kComplete
// differs: it can raise them but not lower them.
const char kSetRecordFlags[] =
    "UPDATE CallLog SET bIsRecordFile = ?, nAiRecord = ?, nAiMemo = ? WHERE szUserID = ? AND nCallLogNo = ?";

// The values for bIsRecordFile, nAiRecord and nAiMemo, in the order in which both statements of
// CallLog_Mod_RecordFile bind them.
struct RecordFlags {
    int isRecordFile;
    int aiRecord;
    int aiMemo;
};

// The modes build on each other: 1 sets the file flag, 2 adds nAiRecord, 3 adds nAiMemo. Any other
// number, negative ones included, clears all three.
RecordFlags FlagsOfMode(int nMode)
{
    switch (nMode) {
    case 3:
        return {1, 1, 1};
    case 2:
        return {1, 1, 0};
    case 1:
        return {1, 0, 0};
    default:
        return {0, 0, 0};
    }
}

} // namespace

// A missing row is not an error: the result is DBRET_OK and rec stays as it was. CallLog_Add and
// CallLog_Mod_RecordFile therefore pass a fresh record and take a number of 0 or less to mean that
// no row exists.
int CQDBManager::CallLog_Get(int64_t llCallLogNo, CCallLogTbData& rec)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, kSelectByNo, {GetUserID(), llCallLogNo}))
        return DBRET_SQL_ERROR;
    // ExecSelect reports a failure by its return value, but stepping and reading fields can throw,
    // so both paths are turned into DBRET_SQL_ERROR.
    try {
        if (!q.eof())
            CallLogRow::Read(q, GetUserID(), rec);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallLog_Get() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", e.errorCode(), e.errorMessage(),
                 kSelectByNo.c_str());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

// Fills just the number, the memo number and the peer name; the other fields of rec keep what the
// caller had in them. As in CallLog_Get, a missing row gives DBRET_OK with rec unchanged.
int CQDBManager::CallLog_Get_MemoLink(int64_t llCallLogNo, CCallLogTbData& rec)
{
    static const char kQuery[] =
        "SELECT nCallLogNo, nCallMemoNo, szPeerName FROM CallLog WHERE szUserID = ? AND nCallLogNo = ?";
    CppSQLite3Query q;
    if (!ExecSelect(q, kQuery, {GetUserID(), llCallLogNo}))
        return DBRET_SQL_ERROR;
    try {
        if (!q.eof()) {
            rec.m_llCallLogNo = q.getInt64Field(0);
            rec.m_llCallMemoNo = q.getInt64Field(1);
            rec.m_strPeerName = q.getStringField(2);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallLog_Get_MemoLink() ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

// Looks up the stored row by number and picks one of four outcomes: insert when there is none,
// complete a placeholder, report a duplicate when the six merged values agree, or update those
// six.
int CQDBManager::CallLog_Add(const CCallLogTbData& rec)
{
    // A failed read counts as no row: the insert then tells.
    CCallLogTbData stored;
    CallLog_Get(rec.m_llCallLogNo, stored);

    const char* sql = nullptr;
    DbParams params;
    // A fresh record keeps its initial number when no row was read, so a number of 0 or less
    // stands for "not stored".
    if (stored.m_llCallLogNo <= 0) {
        sql = kInsert;
        params = {GetUserID(),          rec.m_llCallLogNo,    rec.m_nCallDirect,        rec.m_strCallTime,
                  rec.m_strCallTime,        rec.m_strCallerPhone, rec.m_strCalleePhone, rec.m_nCallResult,        rec.m_nCallKind,
                  rec.m_nAgType,        rec.m_llArNo,         rec.m_strPeerName,        rec.m_llCallMemoNo,
                  rec.m_nRecordUsed,    rec.m_nRecordFlag,    rec.m_strCallIdForRecord, rec.m_bIsRecordFile,
                  rec.m_nAiRecord,      rec.m_nAiMemo};
    } else if (stored.m_strCallTime.empty() && !rec.m_strCallTime.empty()) {
        // Reached when the stored row has no call time and the new call brings one. The time is
        // bound once, since kComplete uses a plain DATETIME(?). Recording data survives: with a
        // stored bIsRecordFile of 1 and a new 0, MAX(1, 0) keeps 1, and an empty identifier leaves
        // the stored one in place.
        sql = kComplete;
        params = {rec.m_nCallDirect,
                  rec.m_strCallTime,
                  rec.m_strCallerPhone,
                  rec.m_strCalleePhone,
                  rec.m_nCallResult,
                  rec.m_nCallKind,
                  rec.m_nAgType,
                  rec.m_llArNo,
                  rec.m_strPeerName,
                  rec.m_llCallMemoNo,
                  rec.m_nRecordUsed,
                  rec.m_nRecordFlag,
                  rec.m_strCallIdForRecord,
                  rec.m_bIsRecordFile,
                  rec.m_nAiRecord,
                  rec.m_nAiMemo,
                  GetUserID(),
                  rec.m_llCallLogNo};
    } else {
        // Differences in other fields do not count. A call that differs from the stored one just
        // in nCallResult is still a duplicate, while a memo number going from 0 to 57 leads to the
        // merge.
        const bool same = stored.m_llCallMemoNo == rec.m_llCallMemoNo && stored.m_nAgType == rec.m_nAgType &&
                          stored.m_llArNo == rec.m_llArNo && stored.m_strPeerName == rec.m_strPeerName &&
                          stored.m_nAiRecord == rec.m_nAiRecord && stored.m_nAiMemo == rec.m_nAiMemo;
        if (same) {
            // Each pair in brackets shows the stored value first and the new one second.
            WriteLog("CQDBManager::CallLog_Add() 중복됨. llCallLogNo=%lld, m_nAgType(%d:%d), m_llArNo(%lld:%lld), "
                     "m_strPeerName(%s:%s), m_nRecordFlag(%d:%d), m_nRecordUsed(%d:%d), m_nAiRecord(%d:%d), "
                     "m_nAiMemo(%d:%d)",
                     static_cast<long long>(rec.m_llCallLogNo), stored.m_nAgType, rec.m_nAgType,
                     static_cast<long long>(stored.m_llArNo), static_cast<long long>(rec.m_llArNo),
                     stored.m_strPeerName.c_str(), rec.m_strPeerName.c_str(), stored.m_nRecordFlag, rec.m_nRecordFlag,
                     stored.m_nRecordUsed, rec.m_nRecordUsed, stored.m_nAiRecord, rec.m_nAiRecord, stored.m_nAiMemo,
                     rec.m_nAiMemo);
            // Returns without writing, so the caller can tell a repeated call from a stored one.
            return DBRET_PK_DUPLICATE;
        }
        // The row already has its call data, so direction, time, phone numbers, result and
        // recording fields stay as stored.
        sql = kMergeSix;
        params = {rec.m_llCallMemoNo, rec.m_nAgType, rec.m_llArNo, rec.m_strPeerName,
                  rec.m_nAiRecord,    rec.m_nAiMemo, GetUserID(),  rec.m_llCallLogNo};
    }
    WriteLog("CQDBManager::CallLog_Add() strQuery=%s", sql);
    return ExecQuery_Ret(sql, params);
}

// Chooses the statement by the recording identifier. With an empty one the row is matched by
// number alone; comparing szCallIdForRecord with an empty string would also overwrite each of the
// user's rows whose identifier is empty.
int CQDBManager::CallLog_Mod(const CCallLogTbData& rec)
{
    if (rec.m_strCallIdForRecord.empty()) {
        return ExecQuery_Ret(kModByNo,
                             {rec.m_nCallDirect, rec.m_strCallTime, rec.m_strCallTime, rec.m_strCallerPhone, rec.m_strCalleePhone,
                              rec.m_nCallResult, rec.m_nCallKind, rec.m_nAgType, rec.m_llArNo, rec.m_strPeerName,
                              rec.m_llCallMemoNo, rec.m_nRecordFlag, rec.m_nRecordUsed, rec.m_nAiRecord, rec.m_nAiMemo,
                              GetUserID(), rec.m_llCallLogNo});
    }
    // The identifier is bound twice, once as the new value and once in the condition. The number
    // appears in the condition but is not set, which lets several rows be updated without their
    // keys colliding.
    return ExecQuery_Ret(kModByNoOrCallId,
                         {rec.m_nCallDirect, rec.m_strCallTime, rec.m_strCallTime, rec.m_strCallerPhone, rec.m_strCalleePhone,
                          rec.m_nCallResult, rec.m_nCallKind, rec.m_nAgType, rec.m_llArNo, rec.m_strPeerName,
                          rec.m_llCallMemoNo, rec.m_strCallIdForRecord, rec.m_nRecordFlag, rec.m_nRecordUsed,
                          rec.m_nAiRecord, rec.m_nAiMemo, GetUserID(), rec.m_llCallLogNo, rec.m_strCallIdForRecord});
}

// For updates that must not disturb what is known of the recording, whatever rec holds in those
// fields.
int CQDBManager::CallLog_Mod_WithoutRecord(const CCallLogTbData& rec)
{
    return ExecQuery_Ret(kModWithoutRecord,
                         {rec.m_nCallDirect, rec.m_strCallTime, rec.m_strCallTime, rec.m_strCallerPhone, rec.m_strCalleePhone,
                          rec.m_nCallResult, rec.m_nCallKind, rec.m_nAgType, rec.m_llArNo, rec.m_strPeerName,
                          rec.m_llCallMemoNo, GetUserID(), rec.m_llCallLogNo});
}

// Changes the link to the memo and nothing else in the row.
int CQDBManager::CallLog_Mod_CallMemoNo(int64_t llCallLogNo, int64_t llCallMemoNo)
{
    return ExecQuery_Ret("UPDATE CallLog SET nCallMemoNo = ? WHERE szUserID = ? AND nCallLogNo = ?",
                         {llCallMemoNo, GetUserID(), llCallLogNo});
}

// Sets the link to 0 on calls whose memo has nMemoType 2. The memos are looked up in CallMemo at
// that moment, so this has to run before such memos are deleted; afterwards the subquery no longer
// finds their numbers.
int CQDBManager::CallLog_Reset_PublicCallMemoNo()
{
    // Only the user's own shared memos: another user's memo numbers say
    // nothing about this user's links.
    return ExecQuery_Ret("UPDATE CallLog SET nCallMemoNo = 0 WHERE szUserID = ? AND nCallMemoNo IN "
                         "(SELECT nCallMemoNo FROM CallMemo WHERE szUserID = ? AND nMemoType = 2)",
                         {GetUserID(), GetUserID()});
}

// Gives a stored call the number llCallLogNo. It looks for that number first, then for the newest
// matching call between the same two phones. pllFoundNo must not be null and receives the number
// the row had before: if 900 is not stored and the match is 17, it receives 17 and the row becomes
// 900.
int CQDBManager::CallLog_Mod_CallLogNo(int64_t llCallLogNo, int64_t* pllFoundNo, int nCallResult,
                                       const std::string& strCallerPhone, const std::string& strCalleePhone)
{
    *pllFoundNo = -1;
    // Without a positive number there is nothing to assign; the caller sees DBRET_OK with -1 as
    // the found number.
    if (llCallLogNo <= 0)
        return DBRET_OK;

    int64_t found = 0;
    if (GetInt64_ByQuery("SELECT nCallLogNo FROM CallLog WHERE szUserID = ? AND nCallLogNo = ?",
                         {GetUserID(), llCallLogNo}, &found) != DBRET_OK)
        return DBRET_SQL_ERROR;
    if (found > 0)
        *pllFoundNo = found;

    // The fallback takes calls with the same caller and callee, in that direction, whose
    // nCallResult is 0 and nRecordUsed is 1. On equal times the higher number wins. found is 0 or
    // less at this point, so no earlier hit can be mistaken for a result of this query.
    if (*pllFoundNo <= 0) {
        if (GetInt64_ByQuery("SELECT nCallLogNo FROM CallLog WHERE szUserID = ? AND (szCallerPhone = ? AND "
                             "szCalleePhone = ? AND nCallResult = 0 AND nRecordUsed = 1) "
                             "ORDER BY dtCallTime DESC, nCallLogNo DESC LIMIT 1",
                             {GetUserID(), strCallerPhone, strCalleePhone}, &found) != DBRET_OK)
            return DBRET_SQL_ERROR;
        if (found > 0)
            *pllFoundNo = found;
    }

    if (*pllFoundNo > 0) {
        // When the row was found by its own number, the key is set to the value it already has and
        // just the result changes.
        return ExecQuery_Ret("UPDATE CallLog SET nCallLogNo = ?, nCallResult = ? WHERE szUserID = ? AND nCallLogNo = ?",
                             {llCallLogNo, nCallResult, GetUserID(), *pllFoundNo});
    }
    // No candidate is not an error; the found number of -1 tells the caller that nothing was
    // updated.
    return DBRET_OK;
}

// Records the state of a recording, which may arrive before its call. In that case a placeholder
// row is inserted, and CallLog_Add completes it later.
int CQDBManager::CallLog_Mod_RecordFile(int64_t llCallLogNo, int nMode)
{
    const RecordFlags f = FlagsOfMode(nMode);
    CCallLogTbData stored;
    // A failed read ends the operation here, unlike in CallLog_Add: it must not be taken for a
    // missing row and lead to a placeholder.
    if (CallLog_Get(llCallLogNo, stored) != DBRET_OK)
        return DBRET_SQL_ERROR;
    if (stored.m_llCallLogNo <= 0)
        return ExecQuery_Ret(kInsertPlaceholder, {GetUserID(), llCallLogNo, f.isRecordFile, f.aiRecord, f.aiMemo});
    return ExecQuery_Ret(kSetRecordFlags, {f.isRecordFile, f.aiRecord, f.aiMemo, GetUserID(), llCallLogNo});
}

int CQDBManager::CallLog_Del(int64_t llCallLogNo)
{
    return ExecQuery_Ret("DELETE FROM CallLog WHERE szUserID = ? AND nCallLogNo = ?", {GetUserID(), llCallLogNo});
}

// Kind 1 stands for all kinds and adds no filter. With kind 3 and bKeepRecorded set, the condition
// is user, kind and kKeep, and the parameters are the user and 3.
int CQDBManager::CallLog_DelAll(int nCallKind, bool bKeepRecorded)
{
    // Rows whose flag or identifier is NULL (placeholders, rows written
    // before the columns existed) are kept as well.
    static const char kKeep[] = " AND (bIsRecordFile != 1 AND LENGTH(szCallIdForRecord) < 1)";
    // Condition and parameters grow together, as the placeholders are positional: a part with a
    // placeholder must append its value in the same step. kKeep has none.
    std::string condition = "szUserID = ?";
    DbParams params{GetUserID()};
    if (nCallKind != 1) {
        condition += " AND nCallKind = ?";
        params.emplace_back(nCallKind);
    }
    if (bKeepRecorded)
        condition += kKeep;
    return DeleteAllOf("CallLog", condition, params);
}

// A missing row leaves strCallId untouched and returns DBRET_OK, while a stored NULL sets it to an
// empty string. A caller that needs to tell them apart has to prepare the string beforehand.
int CQDBManager::CallLog_Get_CallIdForRecord(int64_t llCallLogNo, std::string& strCallId)
{
    static const char kQuery[] = "SELECT szCallIdForRecord FROM CallLog WHERE szUserID = ? AND nCallLogNo = ?";
    CppSQLite3Query q;
    if (!ExecSelect(q, kQuery, {GetUserID(), llCallLogNo}))
        return DBRET_SQL_ERROR;
    try {
        if (!q.eof())
            strCallId = q.getStringField(0, "");
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallLog_Get_CallIdForRecord() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", e.errorCode(),
                 e.errorMessage(), kQuery);
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::CallLog_GetCount(int& nCount)
{
    return GetCount_ByQuery("SELECT COUNT(*) FROM CallLog WHERE szUserID = ?", {GetUserID()}, &nCount);
}

// The times are compared as text, which matches time order for the year-first form DATETIME
// produces. NULL times are ignored by MAX, and the empty time of a placeholder sorts below any
// real one.
int CQDBManager::CallLog_GetNewestTime(std::string& strTime)
{
    return GetText_ByQuery("SELECT MAX(dtCallTime) FROM CallLog WHERE szUserID = ?", {GetUserID()}, strTime);
}

// Finds the neighbours of a call among the nAiRecord = 1 calls between the same two phones. The
// list runs from newest to oldest, so pllPrev receives the newer call and pllNext the older one,
// with -1 at either end. Both are written just when the call is found.
int CQDBManager::CallLog_GetCallLogNo_AIRecordPrevNext(int64_t llCallLogNo, int64_t* pllPrev, int64_t* pllNext)
{
    static const char kQuery[] =
        "SELECT nCallLogNo FROM CallLog WHERE szUserID = ? AND ((szCallerPhone = ? AND szCalleePhone = ?) OR "
        "(szCallerPhone = ? AND szCalleePhone = ?)) AND nAiRecord = 1 ORDER BY dtCallTime DESC, nCallLogNo DESC";

    CCallLogTbData call;
    // The result is not checked: without the call's row its number will not turn up in the list
    // either, and the method ends in DBRET_FAILED.
    CallLog_Get(llCallLogNo, call);
    const std::string& a = call.m_strCallerPhone;
    const std::string& b = call.m_strCalleePhone;

    CppSQLite3Query q;
    // Bound as a, b, b, a so that calls in both directions between the two phones are included.
    if (!ExecSelect(q, kQuery, {GetUserID(), a, b, b, a}))
        return DBRET_SQL_ERROR;
    try {
        // Holds the number of the row just passed; -1 until the first row is behind.
        int64_t before = -1;
        for (; !q.eof(); q.nextRow()) {
            const int64_t no = q.getInt64Field(0, 0);
            if (no == llCallLogNo) {
                // Steps to the older neighbour before the results are written. With 30, 20, 10 in
                // the list, 20 gives 30 and 10, while 30 gives -1 and 20.
                q.nextRow();
                *pllPrev = before;
                *pllNext = q.eof() ? -1 : q.getInt64Field(0, 0);
                return DBRET_OK;
            }
            before = no;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::CallLog_GetCallLogNo_AIRecordPrevNext() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s",
                 e.errorCode(), e.errorMessage(), kQuery);
        return DBRET_SQL_ERROR;
    }
    // The list ended without the call, for instance because its own nAiRecord is not 1.
    return DBRET_FAILED;
}
