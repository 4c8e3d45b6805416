// The members of scheduled sends (table ReserveSmsLog). The table has no
// user column: a row is the user's through the user's SmsLog row of the
// same message number.
#include "CQDBManager.h"

#include "halvick_schema.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A message number given as decimal text; 0 for anything else (no message
// has number 0).
int64_t ParseMessageNo(const std::string& text)
{
    if (text.empty())
        return 0;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value <= 0)
        return 0;
    return value;
}

}  // namespace

int CQDBManager::ReserveSmsLog_CreateTable()
{
    return ExecQuery_Ret(HalvickSchema::kReserveSmsLogCreate);
}

int CQDBManager::ReserveSmsLog_SetData(const std::string& strReserveGroupNo,
                                       const std::vector<std::string>& listReserveSmsNo)
{
    if (listReserveSmsNo.empty()) {
        WriteLog("CQDBManager::ReserveSmsLog_SetData() ERROR. listReserveSmsNo.GetCount()=%d",
                 static_cast<int>(listReserveSmsNo.size()));
        return DBRET_SQL_ERROR;
    }
    const int64_t llGroupNo = ParseMessageNo(strReserveGroupNo);
    const int64_t llBatchNo = ParseMessageNo(listReserveSmsNo.front());
    if (llGroupNo == 0 || llBatchNo == 0) {
        WriteLog("CQDBManager::ReserveSmsLog_SetData() ERROR. strReserveGroupNo=%s, strFirstSmsNo=%s",
                 strReserveGroupNo.c_str(), listReserveSmsNo.front().c_str());
        return DBRET_SQL_ERROR;
    }

    CDbTransaction tx(*this, "CQDBManager::ReserveSmsLog_SetData()");
    for (const std::string& member : listReserveSmsNo) {
        const int64_t llSmsLogNo = ParseMessageNo(member);
        if (llSmsLogNo == 0) {
            WriteLog("CQDBManager::ReserveSmsLog_SetData() ERROR. strSmsLogNo=%s", member.c_str());
            continue;
        }
        // A member stored already keeps its row; the batch goes on.
        ExecQuery("INSERT INTO ReserveSmsLog(nSmsLogNo, nReserveLogNo, nReserveGroupNo) VALUES(?, ?, ?);",
                  {llSmsLogNo, llBatchNo, llGroupNo});
    }
    return tx.Commit() ? DBRET_OK : DBRET_SQL_ERROR;
}

namespace {

// The members of the group of message ?2, both the asked message and the
// members taken only through the user's (?1) own message rows.
constexpr char kGroupMembersFrom[] =
    " FROM ReserveSmsLog r "
    "JOIN SmsLog s ON s.szUserID = ?1 AND s.nSmsLogNo = r.nSmsLogNo "
    "WHERE r.nReserveGroupNo = (SELECT r0.nReserveGroupNo FROM ReserveSmsLog r0 "
    "JOIN SmsLog s0 ON s0.szUserID = ?1 AND s0.nSmsLogNo = r0.nSmsLogNo WHERE r0.nSmsLogNo = ?2) "
    "ORDER BY r.nSmsLogNo";

}  // namespace

int CQDBManager::ReserveSmsLog_GetList_ByGroup(int64_t llSmsLogNo, std::set<int64_t>& setReserveLogNo,
                                               std::map<std::string, std::string>& mapCalleePeerName)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, std::string("SELECT r.nReserveLogNo, s.szCalleePhone, s.szPeerName") + kGroupMembersFrom,
                    {GetUserID(), llSmsLogNo}))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow()) {
            setReserveLogNo.insert(q.getInt64Field(0));
            mapCalleePeerName.emplace(q.getStringField(1), q.getStringField(2));
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::ReserveSmsLog_GetList_ByGroup() ERROR. eNo=%d, eMsg=%s", e.errorCode(),
                 e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::ReserveSmsLog_GetMessages_ByGroup(int64_t llSmsLogNo, std::set<int64_t>& setSmsLogNo)
{
    CppSQLite3Query q;
    if (!ExecSelect(q, std::string("SELECT r.nSmsLogNo") + kGroupMembersFrom, {GetUserID(), llSmsLogNo}))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow())
            setSmsLogNo.insert(q.getInt64Field(0));
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::ReserveSmsLog_GetMessages_ByGroup() ERROR. eNo=%d, eMsg=%s", e.errorCode(),
                 e.errorMessage());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::ReserveSmsLog_DelUnnecessary()
{
    // A member row goes when the user's message of its number is no longer
    // scheduled, or when no user's message has its number any more. Another
    // user's members wait for that user's own login.
    // Uncorrelated IN lists: each is built once, so the statement reads
    // SmsLog once however many members there are.
    ExecQuery("DELETE FROM ReserveSmsLog WHERE nSmsLogNo IN "
              "(SELECT nSmsLogNo FROM SmsLog WHERE szUserID = ? AND nSmsKind != 6) "
              "OR nSmsLogNo NOT IN (SELECT nSmsLogNo FROM SmsLog)",
              {GetUserID()});
    return DBRET_OK;
}
