// What the PC adds to a call: its class, its memo's progress, and the memo's
// editor and the caller's age. The tables are keyed by the call number alone
// and shared by every user of the file: the service numbers each call once,
// so a number names the same call for whoever reads it. The rows stay when
// their call leaves the history, so that a memo of a deleted call keeps
// them.
#include "CQDBManager.h"
#include "call_records.h"

#include <functional>

namespace {

// Fills from the call's side row; no row fills nothing.
int ReadSideRow(CQDBManager& db, const char* where, const std::string& sql, int64_t llCallLogNo,
                const std::function<void(const CppSQLite3Query&)>& fill)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, {llCallLogNo}))
        return DBRET_SQL_ERROR;
    try {
        if (!q.eof())
            fill(q);
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("%s ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", where, e.errorCode(), e.errorMessage(), sql.c_str());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

const char kSelectClass[] = "SELECT nClass FROM CallClass WHERE nCallLogNo = ?";
const char kSelectProgress[] = "SELECT nProgress FROM CallMemoProgress WHERE nCallLogNo = ?";
const char kSelectMemoData[] = "SELECT szEditor, szAge FROM CallMemoData WHERE nCallLogNo = ?";

} // namespace

int CQDBManager::CallClass_Set(int64_t llCallLogNo, int nClass)
{
    return ExecQuery_Ret("INSERT OR REPLACE INTO CallClass (nCallLogNo, nClass) VALUES (?, ?);",
                         {llCallLogNo, nClass});
}

int CQDBManager::CallClass_Del(int64_t llCallLogNo)
{
    return ExecQuery_Ret("DELETE FROM CallClass WHERE nCallLogNo = ?;", {llCallLogNo});
}

int CQDBManager::CallClass_Del_ByClass(int nClass)
{
    return ExecQuery_Ret("DELETE FROM CallClass WHERE nClass = ?;", {nClass});
}

int CQDBManager::CallClass_Get(CCallLogTbData& rec)
{
    rec.m_nClass = 0;
    return ReadSideRow(*this, "CQDBManager::CallClass_Get()", kSelectClass, rec.m_llCallLogNo,
                       [&rec](const CppSQLite3Query& q) { rec.m_nClass = q.getIntField(0, 0); });
}

int CQDBManager::CallClass_Get(CCallMemoTbData& rec)
{
    rec.m_nClass = 0;
    return ReadSideRow(*this, "CQDBManager::CallClass_Get()", kSelectClass, rec.m_llCallLogNo,
                       [&rec](const CppSQLite3Query& q) { rec.m_nClass = q.getIntField(0, 0); });
}

int CQDBManager::CallMemoProgress_Set(int64_t llCallLogNo, int nProgress)
{
    return ExecQuery_Ret("INSERT OR REPLACE INTO CallMemoProgress (nCallLogNo, nProgress) VALUES (?, ?);",
                         {llCallLogNo, nProgress});
}

int CQDBManager::CallMemoProgress_Del(int64_t llCallLogNo)
{
    return ExecQuery_Ret("DELETE FROM CallMemoProgress WHERE nCallLogNo = ?;", {llCallLogNo});
}

int CQDBManager::CallMemoProgress_Get(CCallMemoTbData& rec)
{
    rec.m_nProgress = 0;
    return ReadSideRow(*this, "CQDBManager::CallMemoProgress_Get()", kSelectProgress, rec.m_llCallLogNo,
                       [&rec](const CppSQLite3Query& q) { rec.m_nProgress = q.getIntField(0, 0); });
}

int CQDBManager::CallMemoData_Set(int64_t llCallLogNo, const std::string& strEditor, const std::string& strAge)
{
    return ExecQuery_Ret("INSERT OR REPLACE INTO CallMemoData (nCallLogNo, szEditor, szAge) VALUES (?, ?, ?);",
                         {llCallLogNo, strEditor, strAge});
}

int CQDBManager::CallMemoData_Get(CCallMemoTbData& rec)
{
    rec.m_strEditor.clear();
    rec.m_strAge.clear();
    return ReadSideRow(*this, "CQDBManager::CallMemoData_Get()", kSelectMemoData, rec.m_llCallLogNo,
                       [&rec](const CppSQLite3Query& q) {
                           rec.m_strEditor = q.getStringField(0, "");
                           rec.m_strAge = q.getStringField(1, "");
                       });
}
