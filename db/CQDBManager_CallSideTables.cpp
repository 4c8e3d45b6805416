// What the PC adds to a call: its class, its memo's progress, and the memo's
// editor and the caller's age. The tables are keyed by the call number alone,
// so every read and write goes through a call of the user's own history:
// another user's call number reads as "nothing stored" and cannot be written.
#include "CQDBManager.h"
#include "CQDBManager_CallLogRow.h"
#include "call_records.h"

#include <functional>

namespace {

// Holds when the call is in the user's history; binds the user and the call
// number after the statement's own values.
constexpr char kUsersCall[] = "EXISTS (SELECT 1 FROM CallLog WHERE CallLog.szUserID = ? AND CallLog.nCallLogNo = ?)";

// A write for a call outside the user's history is refused with
// DBRET_FAILED; nothing is written.
int WriteForUsersCall(CQDBManager& db, const char* where, int64_t llCallLogNo, const std::string& sql,
                      const DbParams& params)
{
    bool owned = false;
    if (CallLogRow::IsUsersCall(db, llCallLogNo, &owned) != DBRET_OK)
        return DBRET_SQL_ERROR;
    if (!owned) {
        db.WriteLog("%s WARN. 사용자의 통화내역에 없는 통화. llCallLogNo=%lld", where,
                    static_cast<long long>(llCallLogNo));
        return DBRET_FAILED;
    }
    return db.ExecQuery_Ret(sql, params);
}

// Fills from the side row of the user's call; no row fills nothing.
int ReadSideRow(CQDBManager& db, const char* where, const std::string& sql, int64_t llCallLogNo,
                const std::function<void(const CppSQLite3Query&)>& fill)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, {llCallLogNo, db.GetUserID(), llCallLogNo}))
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

const std::string kSelectClass = std::string("SELECT nClass FROM CallClass WHERE nCallLogNo = ? AND ") + kUsersCall;
const std::string kSelectProgress =
    std::string("SELECT nProgress FROM CallMemoProgress WHERE nCallLogNo = ? AND ") + kUsersCall;
const std::string kSelectMemoData =
    std::string("SELECT szEditor, szAge FROM CallMemoData WHERE nCallLogNo = ? AND ") + kUsersCall;

} // namespace

int CQDBManager::CallClass_Set(int64_t llCallLogNo, int nClass)
{
    return WriteForUsersCall(*this, "CQDBManager::CallClass_Set()", llCallLogNo,
                             "INSERT OR REPLACE INTO CallClass (nCallLogNo, nClass) VALUES (?, ?);",
                             {llCallLogNo, nClass});
}

int CQDBManager::CallClass_Del(int64_t llCallLogNo)
{
    return ExecQuery_Ret(std::string("DELETE FROM CallClass WHERE nCallLogNo = ? AND ") + kUsersCall,
                         {llCallLogNo, GetUserID(), llCallLogNo});
}

int CQDBManager::CallClass_Del_ByClass(int nClass)
{
    // The class names are the user's own settings: only the user's calls
    // lose the class.
    return ExecQuery_Ret("DELETE FROM CallClass WHERE nClass = ? AND nCallLogNo IN "
                         "(SELECT nCallLogNo FROM CallLog WHERE szUserID = ?);",
                         {nClass, GetUserID()});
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
    return WriteForUsersCall(*this, "CQDBManager::CallMemoProgress_Set()", llCallLogNo,
                             "INSERT OR REPLACE INTO CallMemoProgress (nCallLogNo, nProgress) VALUES (?, ?);",
                             {llCallLogNo, nProgress});
}

int CQDBManager::CallMemoProgress_Del(int64_t llCallLogNo)
{
    return ExecQuery_Ret(std::string("DELETE FROM CallMemoProgress WHERE nCallLogNo = ? AND ") + kUsersCall,
                         {llCallLogNo, GetUserID(), llCallLogNo});
}

int CQDBManager::CallMemoProgress_Get(CCallMemoTbData& rec)
{
    rec.m_nProgress = 0;
    return ReadSideRow(*this, "CQDBManager::CallMemoProgress_Get()", kSelectProgress, rec.m_llCallLogNo,
                       [&rec](const CppSQLite3Query& q) { rec.m_nProgress = q.getIntField(0, 0); });
}

int CQDBManager::CallMemoData_Set(int64_t llCallLogNo, const std::string& strEditor, const std::string& strAge)
{
    return WriteForUsersCall(*this, "CQDBManager::CallMemoData_Set()", llCallLogNo,
                             "INSERT OR REPLACE INTO CallMemoData (nCallLogNo, szEditor, szAge) VALUES (?, ?, ?);",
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
