// Groups of the address books (table AddressGroup).
#include "CQDBManager.h"
#include "CQDBManager_AddressRows.h"

#include <chrono>

namespace {

// Keeps the group tree of the current user's address books, one row per group, with nAgParentNo
// naming the group above it. Methods work on one group by number, on the direct children of one
// parent, or on a whole book. AddressGroup_Add stores a group under the number it brings, while
// AddressGroup_AddNew draws the number through AddressGroup_GetNewAgNo and inserts in one
// transaction. Reads pass a callback to address_rows::ReadRows that picks fields by column
// position, so each SELECT and its callback have to change together.
const char kSelectByKey[] = "SELECT nAgParentNo, szAgName, nExpandFlag, dtInsTime, dtModTime FROM AddressGroup "
                            "WHERE szUserID = ? AND nAgType = ? AND nAgNo = ?";
// No column names are given, so the eight values depend on the column order of the table itself:
// user, book, group, parent, name, expand flag, insert time, change time. Adding or moving a
// column in AddressGroup means changing both parameter lists that use this statement.
const char kInsert[] = "INSERT INTO AddressGroup VALUES(?, ?, ?, ?, ?, ?, DATETIME(?), DATETIME(?))";
const char kCountAll[] = "SELECT COUNT(*) FROM AddressGroup WHERE szUserID = ? AND nAgType = ?";
const char kCountChildren[] =
    "SELECT COUNT(*) FROM AddressGroup WHERE szUserID = ? AND nAgType = ? AND nAgParentNo = ?";
// Ties between equal names are broken by number so that the order is stable.
const char kSelectChildren[] =
    "SELECT nAgNo, szAgName, nExpandFlag, dtInsTime, dtModTime FROM AddressGroup "
    "WHERE szUserID = ? AND nAgType = ? AND nAgParentNo = ? ORDER BY szAgName ASC, nAgNo ASC";
// DATETIME() stores times as year-first text of fixed width, so the greatest text is also the
// latest time.
const char kLastModTime[] = "SELECT MAX(dtModTime) FROM AddressGroup WHERE szUserID = ? AND nAgType = ?";
const char kMaxNo[] = "SELECT MAX(nAgNo) AS nMAX_AgNo FROM AddressGroup WHERE szUserID = ? AND nAgType = ?";
// The insert time is not touched by a change.
const char kUpdate[] =
    "UPDATE AddressGroup SET nAgParentNo = ?, szAgName = ?, nExpandFlag = ?, dtModTime = DATETIME(?) "
    "WHERE szUserID = ? AND nAgType = ? AND nAgNo = ?";
const char kDelete[] = "DELETE FROM AddressGroup WHERE szUserID = ? AND nAgType = ? AND nAgNo = ?";

}  // namespace

int CQDBManager::AddressGroup_Add(const CAddressGroupTbData& group)
{
    // A failing lookup counts as "not stored": the insert reports for itself.
    bool stored = false;
    // Only whether a row exists matters here, so the callback ignores its fields.
    address_rows::ReadRows(*this, "CQDBManager::AddressGroup_Add()", kSelectByKey,
                           {GetUserID(), group.m_nAgType, group.m_llAgNo},
                           [&](const CppSQLite3Query&) { stored = true; });
    // Numbers of 0 or less skip the duplicate answer even when such a row was found; the insert
    // then decides the result.
    if (stored && group.m_llAgNo > 0)
        return DBRET_PK_DUPLICATE;
    return ExecQuery_Ret(kInsert, {GetUserID(), group.m_nAgType, group.m_llAgNo, group.m_llAgParentNo,
                                   group.m_strAgName, group.m_nExpandFlag, group.m_strInsTime, group.m_strModTime});
}

// Without a matching row the callback does not run and *pGroup stays as the caller passed it.
int CQDBManager::AddressGroup_Get(int nAgType, int64_t llAgNo, CAddressGroupTbData* pGroup)
{
    bool first = true;
    return address_rows::ReadRows(*this, "CQDBManager::AddressGroup_Get()", kSelectByKey,
                                  {GetUserID(), nAgType, llAgNo}, [&](const CppSQLite3Query& q) {
                                      // Just the first row is taken over; later ones would
                                      // overwrite it.
                                      if (!first)
                                          return;
                                      first = false;
                                      pGroup->m_strUserID = GetUserID();
                                      pGroup->m_nAgType = nAgType;
                                      pGroup->m_llAgNo = llAgNo;
                                      // Column 0 is the parent here, but the group's own number in
                                      // AddressGroup_GetList, because each SELECT leaves out the
                                      // value the caller already supplied.
                                      pGroup->m_llAgParentNo = q.getInt64Field(0);
                                      pGroup->m_strAgName = q.getStringField(1);
                                      pGroup->m_nExpandFlag = q.getIntField(2);
                                      pGroup->m_strInsTime = q.getStringField(3);
                                      pGroup->m_strModTime = q.getStringField(4);
                                  });
}

int CQDBManager::AddressGroup_GetCount(int nAgType, int64_t llAgParentNo, int* pnCount)
{
    // A negative parent counts all groups of the book at any depth; 0 or more counts the direct
    // children of that parent only.
    if (llAgParentNo < 0)
        return GetCount_ByQuery(kCountAll, {GetUserID(), nAgType}, pnCount);
    return GetCount_ByQuery(kCountChildren, {GetUserID(), nAgType, llAgParentNo}, pnCount);
}

// Reads one level of the tree, so a caller that wants the whole tree has to call it again for each
// group returned. New groups are added behind what the list already holds.
int CQDBManager::AddressGroup_GetList(int nAgType, int64_t llAgParentNo, CAddressGroupTbDataList& list)
{
    // A steady clock keeps the logged duration right even if the system time is changed meanwhile.
    const auto start = std::chrono::steady_clock::now();
    const int ret = address_rows::ReadRows(*this, "CQDBManager::AddressGroup_GetList()", kSelectChildren,
                                           {GetUserID(), nAgType, llAgParentNo}, [&](const CppSQLite3Query& q) {
                                               CAddressGroupTbData group;
                                               group.m_strUserID = GetUserID();
                                               group.m_nAgType = nAgType;
                                               group.m_llAgParentNo = llAgParentNo;
                                               group.m_llAgNo = q.getInt64Field(0);
                                               group.m_strAgName = q.getStringField(1);
                                               group.m_nExpandFlag = q.getIntField(2);
                                               group.m_strInsTime = q.getStringField(3);
                                               group.m_strModTime = q.getStringField(4);
                                               // The group is a local of the callback and gone
                                               // after each row, so the list cannot keep its
                                               // address.
                                               list.AddTail_Copy(&group);
                                           });
    if (ret == DBRET_OK)
        WriteLog("CQDBManager::AddressGroup_GetList() nAgType=%d, 경과시간(밀리초)=%03d", nAgType,
                 address_rows::ElapsedMs(start));
    return ret;
}

int CQDBManager::AddressGroup_GetLastModTime(int nAgType, std::string& strModTime)
{
    // Goes through a local so that a failed query leaves strModTime unchanged.
    std::string latest;
    const int ret =
        address_rows::ReadRows(*this, "CQDBManager::AddressGroup_GetLastModTime()", kLastModTime,
                               {GetUserID(), nAgType}, [&](const CppSQLite3Query& q) { latest = q.getStringField(0); });
    if (ret == DBRET_OK)
        strModTime = latest;
    return ret;
}

int CQDBManager::AddressGroup_GetNewAgNo(int nAgType, int64_t* pllAgNo)
{
    *pllAgNo = 0;
    int64_t highest = 0;
    // MAX looks only at rows stored now. If groups 3, 7 and 9 exist, the highest is 9; once 9 is
    // deleted it is 7, so a number is not retired for good by having been used.
    if (GetInt64_ByQuery(kMaxNo, {GetUserID(), nAgType}, &highest) != DBRET_OK)
        return DBRET_SQL_ERROR;
    if (!address_rows::NextNumber(highest, pllAgNo)) {
        WriteLog("CQDBManager::AddressGroup_GetNewAgNo() ERROR. no number left above the highest. nAgType=%d, "
                 "llMaxAgNo=%lld",
                 nAgType, static_cast<long long>(highest));
        return DBRET_NO_NEW_NUMBER;
    }
    return DBRET_OK;
}

int CQDBManager::AddressGroup_AddNew(CAddressGroupTbData& group)
{
    // The number is taken and stored in one transaction, so no other add can
    // be given the same number in between; inside a batch a failure undoes
    // only this add.
    CDbTransaction tx(*this, "CQDBManager::AddressGroup_AddNew()");
    int64_t number = 0;
    const int ret = AddressGroup_GetNewAgNo(group.m_nAgType, &number);
    // Returned as it is, so the caller can tell a used-up number range (DBRET_NO_NEW_NUMBER) from
    // an SQL error.
    if (ret != DBRET_OK)
        return ret;
    if (!ExecQuery(kInsert, {GetUserID(), group.m_nAgType, number, group.m_llAgParentNo, group.m_strAgName,
                             group.m_nExpandFlag, group.m_strInsTime, group.m_strModTime}))
        return DBRET_SQL_ERROR;
    if (!tx.Commit())
        return DBRET_SQL_ERROR;
    // The caller's group gets its number only once the row is committed.
    group.m_llAgNo = number;
    return DBRET_OK;
}

int CQDBManager::AddressGroup_Mod(const CAddressGroupTbData& group)
{
    // The four new values come first, then the keys. A new parent moves the group, and its
    // subgroups follow without being changed, since they refer to it by its number.
    return ExecQuery_Ret(kUpdate, {group.m_llAgParentNo, group.m_strAgName, group.m_nExpandFlag, group.m_strModTime,
                                   GetUserID(), group.m_nAgType, group.m_llAgNo});
}

int CQDBManager::AddressGroup_Del(int nAgType, int64_t llAgNo)
{
    // The statement names this one row; subgroups and entries that carry the number are not
    // covered by it.
    return ExecQuery_Ret(kDelete, {GetUserID(), nAgType, llAgNo});
}

int CQDBManager::AddressGroup_DelAll(int nAgType)
{
    return DeleteAllOf("AddressGroup", "szUserID = ? AND nAgType = ?", {GetUserID(), nAgType});
}
