// The user's corrections of transcript lines, laid over the transcript that
// the service returns. Only corrections of a call in the user's history are
// stored or applied: the table has no user column.
#include "CQDBManager.h"
#include "CQDBManager_CallLogRow.h"
#include "call_records.h"

#include <iterator>

namespace {

const char kUpsert[] =
    "INSERT OR REPLACE INTO AiScriptMod (nCallLogNo, nRecordingId, nScriptNo, szScript, dtModifyTime) "
    "VALUES (?, ?, ?, ?, DATETIME('NOW', 'LOCALTIME'));";
const char kSelectOfRecording[] =
    "SELECT nScriptNo, szScript, dtModifyTime FROM AiScriptMod WHERE nCallLogNo = ? AND nRecordingId = ? AND "
    "EXISTS (SELECT 1 FROM CallLog WHERE CallLog.szUserID = ? AND CallLog.nCallLogNo = AiScriptMod.nCallLogNo) "
    "ORDER BY nScriptNo;";

} // namespace

int CQDBManager::AiScriptMod_Add(const CScriptTbDataList& edits)
{
    bool owned = false;
    if (CallLogRow::IsUsersCall(*this, edits.m_llCallLogNo, &owned) != DBRET_OK)
        return DBRET_SQL_ERROR;
    if (!owned) {
        WriteLog("CQDBManager::AiScriptMod_Add() WARN. 사용자의 통화내역에 없는 통화. llCallLogNo=%lld",
                 static_cast<long long>(edits.m_llCallLogNo));
        return DBRET_FAILED;
    }

    // The lines that were stored stay stored when another line fails.
    CDbTransaction tx(*this, "CQDBManager::AiScriptMod_Add");
    bool failed = false;
    for (const auto& line : edits.m_listData) {
        if (!ExecQuery(kUpsert, {edits.m_llCallLogNo, edits.m_nRecordingId, line->m_nScriptNo, line->m_strScript})) {
            WriteLog("CQDBManager::AiScriptMod_Add() FAIL. strQuery=%s", kUpsert);
            failed = true;
        }
    }
    if (!tx.Commit())
        return DBRET_SQL_ERROR;
    return failed ? DBRET_SQL_ERROR : DBRET_OK;
}

int CQDBManager::AiScriptMod_Mod(CScriptTbDataList& transcript)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, kSelectOfRecording, {transcript.m_llCallLogNo, transcript.m_nRecordingId, GetUserID()}))
        return DBRET_SQL_ERROR;

    auto& lines = transcript.m_listData;
    auto cursor = lines.begin();
    int pos = 0;
    const int count = static_cast<int>(lines.size());
    try {
        for (; !q.eof(); q.nextRow()) {
            const int no = q.getIntField(0, 0);
            if (no < pos) {
                WriteLog("CQDBManager::AiScriptMod_Mod() Error. nPos = %d, nScriptNo = %d", pos, no);
                return DBRET_SQL_ERROR;
            }
            if (no >= count) {
                // The service's transcript is shorter now; these corrections
                // (and the ones after, in ascending order) have no line.
                WriteLog("CQDBManager::AiScriptMod_Mod() WARN. 대본 줄 수를 넘는 수정은 적용하지 않음. "
                         "nScriptNo = %d, nCount = %d",
                         no, count);
                break;
            }
            std::advance(cursor, no - pos);
            pos = no;
            (*cursor)->m_strScript = q.getStringField(1, "");
            (*cursor)->m_strModifyDate = q.getStringField(2, "").substr(0, 10);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::AiScriptMod_Mod() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", e.errorCode(),
                 e.errorMessage(), kSelectOfRecording);
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
