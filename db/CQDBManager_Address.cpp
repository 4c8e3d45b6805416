// Entries of the address books (table Address).
#include "CQDBManager.h"
#include "CQDBManager_AddressRows.h"

#include <chrono>

using address_rows::kAddressColumns;

namespace {

// Stores, reads, counts, changes and deletes the entries of the current user's address books.
// Lookups, updates and deletes are limited by szUserID, bound from GetUserID(), and by nAgType,
// which picks the book; nArNo then identifies one entry in it. A caller that already has a number
// uses Address_Add, while Address_AddNew draws one through Address_GetNewArNo and inserts in the
// same transaction. Both go through kInsert and InsertParams, so the two paths write the same
// columns.
const std::string kSelectByKey =
    std::string("SELECT ") + kAddressColumns + " FROM Address WHERE szUserID = ? AND nAgType = ? AND nArNo = ?";
// The 24 plain values are followed by two times. SQLite's DATETIME() rewrites a time as
// "YYYY-MM-DD HH:MM:SS" and yields NULL for text it cannot parse.
const std::string kInsert = std::string("INSERT INTO Address(") + kAddressColumns +
                            ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "DATETIME(?), DATETIME(?))";
const char kCountBook[] = "SELECT COUNT(*) FROM Address WHERE szUserID = ? AND nAgType = ?";
const char kCountGroup[] = "SELECT COUNT(*) FROM Address WHERE szUserID = ? AND nAgType = ? AND nAgNo = ?";
// Ties between equal names are broken by number so that the order is stable.
const std::string kSelectGroup = std::string("SELECT ") + kAddressColumns +
                                 " FROM Address WHERE szUserID = ? AND nAgType = ? AND nAgNo = ? "
                                 "ORDER BY szArName ASC, nArNo ASC";
// Works on text because DATETIME() writes the year first at fixed width: "2024-10-01 00:00:00"
// sorts after "2024-09-30 23:59:59".
const char kLastModTime[] = "SELECT MAX(dtModTime) FROM Address WHERE szUserID = ? AND nAgType = ?";
const char kMaxNo[] = "SELECT MAX(nArNo) AS nMAX_ArNo FROM Address WHERE szUserID = ? AND nAgType = ?";
// dtInsTime is left out of the SET list, so a change keeps the time the entry was first stored
// with.
const char kUpdate[] =
    "UPDATE Address SET nAgNo = ?, szArName = ?, szMobilePhone = ?, szOfficePhone = ?, szHomePhone = ?, "
    "szFaxPhone = ?, szCompany = ?, szTeam = ?, szTitle = ?, szBusiness = ?, szZipCode = ?, szAddress = ?, "
    "szEMail = ?, szMemo = ?, szBirthday = ?, nBirthdayType = ?, szRelatedName = ?, szHowKnow = ?, "
    "szRecommender = ?, szFavority = ?, nPhonePriority = ?, dtModTime = DATETIME(?) "
    "WHERE szUserID = ? AND nAgType = ? AND nArNo = ?";
const char kDelete[] = "DELETE FROM Address WHERE szUserID = ? AND nAgType = ? AND nArNo = ?";

// The values of an insert, in column order, under the logged-in user.
DbParams InsertParams(const std::string& userID, const CAddressTbData& e, int64_t llArNo)
{
    // The order must follow kAddressColumns, since values are bound by position and two swapped
    // texts would be stored without an error. The number comes from llArNo and not from e, because
    // Address_AddNew inserts before it writes the new number into the entry.
    return {userID,          e.m_nAgType,        e.m_llAgNo,         llArNo,
            e.m_strArName,   e.m_strMobilePhone, e.m_strOfficePhone, e.m_strHomePhone,
            e.m_strFaxPhone, e.m_strCompany,     e.m_strTeam,        e.m_strTitle,
            e.m_strBusiness, e.m_strZipCode,     e.m_strAddress,     e.m_strEMail,
            ContentText(e.m_strMemo), e.m_strBirthday,    e.m_nBirthdayType,  e.m_strRelatedName,
            e.m_strHowKnow,  e.m_strRecommender, e.m_strFavority,    e.m_nPhonePriority,
            e.m_strInsTime,  e.m_strModTime};
}

}  // namespace

int CQDBManager::Address_Add(const CAddressTbData& entry)
{
    // A failing lookup counts as "not found": the insert reports for itself.
    CAddressTbData stored;
    Address_Get(entry.m_nAgType, entry.m_llArNo, &stored);
    // The record tells whether a row was found, not the return code. A number of 0 or less is
    // therefore not reported as a duplicate here and goes on to the insert.
    if (stored.m_llArNo > 0)
        return DBRET_PK_DUPLICATE;
    return ExecQuery_Ret(kInsert, InsertParams(GetUserID(), entry, entry.m_llArNo));
}

// When no row matches, the callback does not run and *pEntry keeps what the caller put there, so
// start with a fresh record and check its number afterwards.
int CQDBManager::Address_Get(int nAgType, int64_t llArNo, CAddressTbData* pEntry)
{
    bool first = true;
    return address_rows::ReadRows(*this, "CQDBManager::Address_Get()", kSelectByKey, {GetUserID(), nAgType, llArNo},
                                  [&](const CppSQLite3Query& q) {
                                      if (first)
                                          address_rows::ReadAddressRow(q, GetUserID(), *pEntry);
                                      first = false;
                                  });
}

int CQDBManager::Address_GetCount(int nAgType, int64_t llAgNo, int* pnCount)
{
    // A negative group number asks for the whole book: -1 counts every entry of nAgType, while 0
    // counts just those whose nAgNo is 0.
    if (llAgNo < 0)
        return GetCount_ByQuery(kCountBook, {GetUserID(), nAgType}, pnCount);
    return GetCount_ByQuery(kCountGroup, {GetUserID(), nAgType, llAgNo}, pnCount);
}

// Appends to the list without clearing it, neither at the start nor after a failure. Unlike in
// Address_GetCount, a negative llAgNo has no special meaning here and is matched as it stands.
int CQDBManager::Address_GetList(int nAgType, int64_t llAgNo, CAddressTbDataList& list)
{
    const auto start = std::chrono::steady_clock::now();
    const int ret = address_rows::ReadRows(*this, "CQDBManager::Address_GetList()", kSelectGroup,
                                           {GetUserID(), nAgType, llAgNo}, [&](const CppSQLite3Query& q) {
                                               auto entry = std::make_unique<CAddressTbData>();
                                               address_rows::ReadAddressRow(q, GetUserID(), *entry);
                                               list.m_listData.push_back(std::move(entry));
                                           });
    if (ret == DBRET_OK)
        WriteLog("CQDBManager::Address_GetList() nAgType=%d, 경과시간(밀리초)=%03d", nAgType,
                 address_rows::ElapsedMs(start));
    return ret;
}

int CQDBManager::Address_GetLastModTime(int nAgType, std::string& strModTime)
{
    // Read into a local first, so that strModTime keeps its old value when the query fails. The
    // aggregate yields one row even for an empty book, with NULL in it.
    std::string latest;
    const int ret =
        address_rows::ReadRows(*this, "CQDBManager::Address_GetLastModTime()", kLastModTime, {GetUserID(), nAgType},
                               [&](const CppSQLite3Query& q) { latest = q.getStringField(0); });
    if (ret == DBRET_OK)
        strModTime = latest;
    return ret;
}

// Reserves nothing: two calls with no insert in between start from the same highest number. Each
// book of each user is numbered on its own.
int CQDBManager::Address_GetNewArNo(int nAgType, int64_t* pllArNo)
{
    *pllArNo = 0;
    int64_t highest = 0;
    if (GetInt64_ByQuery(kMaxNo, {GetUserID(), nAgType}, &highest) != DBRET_OK)
        return DBRET_SQL_ERROR;
    if (!address_rows::NextNumber(highest, pllArNo)) {
        WriteLog("CQDBManager::Address_GetNewArNo() ERROR. no number left above the highest. nAgType=%d, "
                 "llMaxArNo=%lld",
                 nAgType, static_cast<long long>(highest));
        return DBRET_NO_NEW_NUMBER;
    }
    return DBRET_OK;
}

int CQDBManager::Address_AddNew(CAddressTbData& entry)
{
    // The number is taken and stored in one transaction, so no other add can
    // be given the same number in between; inside a batch a failure undoes
    // only this add.
    CDbTransaction tx(*this, "CQDBManager::Address_AddNew()");
    int64_t number = 0;
    const int ret = Address_GetNewArNo(entry.m_nAgType, &number);
    if (ret != DBRET_OK)
        return ret;
    // Leaving before Commit() gives up the transaction, here as well as when no number could be
    // drawn.
    if (!ExecQuery(kInsert, InsertParams(GetUserID(), entry, number)))
        return DBRET_SQL_ERROR;
    if (!tx.Commit())
        return DBRET_SQL_ERROR;
    // Set after the commit, so a failed add does not leave the caller with a number that was never
    // stored.
    entry.m_llArNo = number;
    return DBRET_OK;
}

int CQDBManager::Address_Mod(const CAddressTbData& e)
{
    // 22 new values in the order of the SET list, then the three keys of the WHERE clause. The
    // group is among the new values, so this also moves an entry to another group; its book and
    // number only select the row.
    return ExecQuery_Ret(
        kUpdate, {e.m_llAgNo,         e.m_strArName,      e.m_strMobilePhone, e.m_strOfficePhone, e.m_strHomePhone,
                  e.m_strFaxPhone,    e.m_strCompany,     e.m_strTeam,        e.m_strTitle,       e.m_strBusiness,
                  e.m_strZipCode,     e.m_strAddress,     e.m_strEMail,       ContentText(e.m_strMemo), e.m_strBirthday,
                  e.m_nBirthdayType,  e.m_strRelatedName, e.m_strHowKnow,     e.m_strRecommender, e.m_strFavority,
                  e.m_nPhonePriority, e.m_strModTime,     GetUserID(),        e.m_nAgType,        e.m_llArNo});
}

int CQDBManager::Address_Del(int nAgType, int64_t llArNo)
{
    return ExecQuery_Ret(kDelete, {GetUserID(), nAgType, llArNo});
}

int CQDBManager::Address_DelAll(int nAgType)
{
    return DeleteAllOf("Address", "szUserID = ? AND nAgType = ?", {GetUserID(), nAgType});
}
