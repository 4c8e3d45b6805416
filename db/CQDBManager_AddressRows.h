// Column lists and row readers shared by the address-book operations. The
// column lists name every column in table order, so the readers take the
// fields by the same positions as the file format.
#pragma once

#include "CQDBManager.h"
#include "CppSQLite3.h"
#include "address_records.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

namespace address_rows {

// The 26 columns of Address in table order (szUserID first).
inline constexpr const char kAddressColumns[] =
    "szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone, szFaxPhone, "
    "szCompany, szTeam, szTitle, szBusiness, szZipCode, szAddress, szEMail, szMemo, szBirthday, nBirthdayType, "
    "szRelatedName, szHowKnow, szRecommender, szFavority, nPhonePriority, dtInsTime, dtModTime";

// The entries of the user (?1) that the condition after it narrows
// (numbered from ?2 on, its values already in params) and whose name,
// four numbers, company or department contain the text, in name order.
// The text's values are appended to params.
std::string MatchingEntries(CQDBManager& db, const std::string& condition, const std::string& strSearch,
                            DbParams& params);

// An Address row selected with kAddressColumns. The record's user is the
// logged-in user, never the row's.
inline void ReadAddressRow(const CppSQLite3Query& q, const std::string& userID, CAddressTbData& rec)
{
    rec.m_strUserID = userID;
    rec.m_nAgType = q.getIntField(1);
    rec.m_llAgNo = q.getInt64Field(2);
    rec.m_llArNo = q.getInt64Field(3);
    rec.m_strArName = q.getStringField(4);
    rec.m_strMobilePhone = q.getStringField(5);
    rec.m_strOfficePhone = q.getStringField(6);
    rec.m_strHomePhone = q.getStringField(7);
    rec.m_strFaxPhone = q.getStringField(8);
    rec.m_strCompany = q.getStringField(9);
    rec.m_strTeam = q.getStringField(10);
    rec.m_strTitle = q.getStringField(11);
    rec.m_strBusiness = q.getStringField(12);
    rec.m_strZipCode = q.getStringField(13);
    rec.m_strAddress = q.getStringField(14);
    rec.m_strEMail = q.getStringField(15);
    rec.m_strMemo = q.getStringField(16);
    rec.m_strBirthday = q.getStringField(17);
    rec.m_nBirthdayType = q.getIntField(18);
    rec.m_strRelatedName = q.getStringField(19);
    rec.m_strHowKnow = q.getStringField(20);
    rec.m_strRecommender = q.getStringField(21);
    rec.m_strFavority = q.getStringField(22);
    rec.m_nPhonePriority = q.getIntField(23);
    rec.m_strInsTime = q.getStringField(24);
    rec.m_strModTime = q.getStringField(25);
}

// The columns of an AddressGroup row in table order after szUserID and
// nAgType, as the tree builders select them.
inline constexpr const char kGroupColumns[] = "nAgNo, nAgParentNo, szAgName, nExpandFlag, dtInsTime, dtModTime";

inline void ReadGroupRow(const CppSQLite3Query& q, const std::string& userID, int nAgType, CAddressGroupTbData& rec)
{
    rec.m_strUserID = userID;
    rec.m_nAgType = nAgType;
    rec.m_llAgNo = q.getInt64Field(0);
    rec.m_llAgParentNo = q.getInt64Field(1);
    rec.m_strAgName = q.getStringField(2);
    rec.m_nExpandFlag = q.getIntField(3);
    rec.m_strInsTime = q.getStringField(4);
    rec.m_strModTime = q.getStringField(5);
}

// The number a book starts from when it holds no number but 0.
inline constexpr int64_t kFirstLocalNumber = 1001;

// The number after the highest stored one, negative ones included (0 for an
// empty book). A book whose highest is 0 starts at kFirstLocalNumber in every
// run: a counter shared by all books and reset at each start would hand out
// numbers that a restart hands out again. False when the highest stored
// number leaves none above it.
inline bool NextNumber(int64_t highest, int64_t* next)
{
    if (highest == std::numeric_limits<int64_t>::max())
        return false;
    *next = highest == 0 ? kFirstLocalNumber : highest + 1;
    return true;
}

inline int ElapsedMs(std::chrono::steady_clock::time_point since)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// Runs a query and hands every row to onRow. An engine failure while the
// rows are read is logged under where, like one at the start: -100.
template <typename OnRow>
int ReadRows(CQDBManager& db, const char* where, const std::string& sql, const DbParams& params, OnRow&& onRow)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow())
            onRow(q);
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("%s ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", where, e.errorCode(), e.errorMessage(), sql.c_str());
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

}  // namespace address_rows
