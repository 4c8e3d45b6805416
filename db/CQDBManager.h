// The data-access class of the main program: the one place that speaks SQL.
// Every value reaches the engine as a bound parameter; statement texts are
// fixed in the code.
#pragma once

#include "CppSQLite3.h"
#include "daily_log.h"
#include "db_result.h"
#include "db_value.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

class CQDBManager {
public:
    // Log lines go to "<folder>Log/<logPrefix>_YYYY-MM-DD.txt" of the folder
    // given to OpenDB; the launcher uses its own prefix.
    explicit CQDBManager(std::string logPrefix = "HalvickLog");
    ~CQDBManager();
    CQDBManager(const CQDBManager&) = delete;
    CQDBManager& operator=(const CQDBManager&) = delete;

    // folder ends with "/". On failure the error text says why, for the user.
    bool OpenDB(const std::string& folder, const std::string& fileName, std::string& strError);
    void CloseDB();
    bool IsOpen() const { return m_bOpen; }

    void SetUserID(const std::string& userID);
    const std::string& GetUserID() const { return m_strUserID; }
    const std::string& GetDBFolder() const { return m_strDBFolder; }

    // Statement runners. Every statement is logged before it runs, with the
    // bound values after it (the user identifier masked).
    bool ExecQuery(const std::string& sql, const DbParams& params = {});
    int ExecQuery_Ret(const std::string& sql, const DbParams& params = {});
    bool ExecSelect(CppSQLite3Query& result, const std::string& sql, const DbParams& params = {});
    // Column 0 of the first row as an int (NULL or no row: 0).
    int GetCount_ByQuery(const std::string& sql, int* count);
    int GetCount_ByQuery(const std::string& sql, const DbParams& params, int* count);
    int GetInt64_ByQuery(const std::string& sql, const DbParams& params, int64_t* value);

    // Transactions nest: only the outermost begin and commit reach the
    // engine. A rollback anywhere makes the whole transaction roll back.
    void BeginTransaction(const std::string& strWhere);
    void CommitTransaction(const std::string& strWhere);
    void RollbackTransaction(const std::string& strWhere);
    bool InTransaction() const { return m_nTransactionDepth > 0; }

    void SetLogEnable(bool enable) { m_log.SetEnabled(enable); }
    bool IsLogEnabled() const { return m_log.IsEnabled(); }
    void WriteLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The user's department from the telephony control's own data file
    // "Pelta_A.dat" in folder (read only).
    int GetUser_TeamCode(const std::string& folder, int64_t llMiSeqNo, int64_t& llTeamCode, std::string& strTeamName);

    // Settings table.
    int SysConfig_Del(const std::string& user, const std::string& group, const std::string& name);
    int SysConfig_Get(const std::string& user, const std::string& group, const std::string& name, std::string& value);
    int SysConfig_GetInt(const std::string& user, const std::string& group, const std::string& name, int* value);
    int SysConfig_GetInt64(const std::string& user, const std::string& group, const std::string& name, int64_t* value);
    int SysConfig_Set(const std::string& user, const std::string& group, const std::string& name, const std::string& value);
    int SysConfig_SetInt(const std::string& user, const std::string& group, const std::string& name, int value);
    int SysConfig_SetInt64(const std::string& user, const std::string& group, const std::string& name, int64_t value);
    // Deletes a user's settings of a group whose names begin with prefix.
    int SysConfig_DelByPrefix(const std::string& user, const std::string& group, const std::string& prefix);
    // The highest N among the names "<prefix>N" of a user's group; 0 when none.
    int SysConfig_GetMaxIndex(const std::string& user, const std::string& group, const std::string& prefix, int* maxIndex);

    // Copies the rows of the earliest message layout (table SmsLog2) into
    // the current table SmsLog.
    int SmsLog_TableData_Migration_A_to_C();

    // Direct access for the table operations of this class and for tests.
    CppSQLite3DB& Connection() { return m_db; }

private:
    CppSQLite3Statement& Prepared(const std::string& sql);
    void BindAll(CppSQLite3Statement& st, const DbParams& params);
    void LogStatement(const char* where, const std::string& sql, const DbParams& params);
    std::string DescribeParams(const DbParams& params) const;
    bool RunTransactionStatement(const char* sql, const std::string& strWhere);

    CppSQLite3DB m_db;
    bool m_bOpen = false;
    std::string m_strDBFolder;
    std::string m_strUserID;
    int m_nTransactionDepth = 0;
    bool m_bRollbackOnly = false;
    CDailyLog m_log;
    // Prepared statements by their text; a statement still in use by a live
    // query is never handed out twice.
    std::unordered_map<std::string, std::unique_ptr<CppSQLite3Statement>> m_statements;
};

// Commits only when told; rolls back when it goes out of scope otherwise.
class CDbTransaction {
public:
    CDbTransaction(CQDBManager& db, std::string strWhere) : m_db(db), m_strWhere(std::move(strWhere))
    {
        m_db.BeginTransaction(m_strWhere);
    }
    ~CDbTransaction()
    {
        if (!m_bDone)
            m_db.RollbackTransaction(m_strWhere);
    }
    CDbTransaction(const CDbTransaction&) = delete;
    CDbTransaction& operator=(const CDbTransaction&) = delete;

    void Commit()
    {
        if (!m_bDone) {
            m_bDone = true;
            m_db.CommitTransaction(m_strWhere);
        }
    }
    void Rollback()
    {
        if (!m_bDone) {
            m_bDone = true;
            m_db.RollbackTransaction(m_strWhere);
        }
    }

private:
    CQDBManager& m_db;
    std::string m_strWhere;
    bool m_bDone = false;
};
