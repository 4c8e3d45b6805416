// What the address-book import wizard left in its work database.
#include "CQDBManager.h"
#include "CQDBManager_AddressRows.h"

namespace {

// Reads from the import's work database the groups and entries that are to be taken over into the
// address books. The flags nAddFlag and nOpFlag select the rows, and the caller gets them as lists
// to store itself. Both methods must run on a manager opened on the work database, as they query
// these extra columns.
const char kGroupsToAdd[] = "SELECT nAgType, nAgNo, nAgParentNo, szAgName FROM AddressGroup "
                            "WHERE szUserID = ? AND nAddFlag = ? ORDER BY nAgType ASC, nAgParentNo DESC, nAgNo DESC";
const char kEntriesToAdd[] =
    "SELECT nAgType, nAgNo, nArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone, szFaxPhone, szCompany, "
    "szTeam, szTitle, szBusiness, szZipCode, szAddress, szEMail, szMemo, szBirthday, nBirthdayType, szRelatedName, "
    "szHowKnow, szRecommender, szFavority FROM Address WHERE szUserID = ? AND nOpFlag = ? "
    "ORDER BY nAgType ASC, nAgNo DESC, nArNo DESC";
// Must keep the column layout of kEntriesToAdd, because one callback reads both. Only the third
// column differs: it is nOvrArNo, the number of the entry to overwrite.
const char kEntriesToOverwrite[] =
    "SELECT nAgType, nAgNo, nOvrArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone, szFaxPhone, szCompany, "
    "szTeam, szTitle, szBusiness, szZipCode, szAddress, szEMail, szMemo, szBirthday, nBirthdayType, szRelatedName, "
    "szHowKnow, szRecommender, szFavority FROM Address WHERE szUserID = ? AND nOpFlag = ? "
    "ORDER BY nAgType ASC, nAgNo ASC, nOvrArNo ASC";

}  // namespace

int CQDBManager::AddressImport_GetGroupsToAdd(CAddressGroupTbDataList& list)
{
    return address_rows::ReadRows(*this, "CQDBManager::AddressImport_GetGroupsToAdd()", kGroupsToAdd,
                                  {GetUserID(), 1}, [&](const CppSQLite3Query& q) {
                                      // User, expand flag and times are not read and stay as the
                                      // constructor left them.
                                      CAddressGroupTbData group;
                                      group.m_nAgType = q.getIntField(0);
                                      group.m_llAgNo = q.getInt64Field(1);
                                      group.m_llAgParentNo = q.getInt64Field(2);
                                      group.m_strAgName = q.getStringField(3);
                                      list.AddTail_Copy(&group);
                                  });
}

int CQDBManager::AddressImport_GetEntries(bool bOverwrites, CAddressTbDataList& list)
{
    return address_rows::ReadRows(
        *this, "CQDBManager::AddressImport_GetEntries()", bOverwrites ? kEntriesToOverwrite : kEntriesToAdd,
        {GetUserID(), bOverwrites ? 2 : 1}, [&](const CppSQLite3Query& q) {
            CAddressTbData e;
            e.m_nAgType = q.getIntField(0);
            e.m_llAgNo = q.getInt64Field(1);
            // Holds nArNo for an added entry but nOvrArNo for an overwriting one, so the caller
            // has to remember which kind it asked for.
            e.m_llArNo = q.getInt64Field(2);
            std::string* texts[] = {&e.m_strArName,    &e.m_strMobilePhone, &e.m_strOfficePhone, &e.m_strHomePhone,
                                    &e.m_strFaxPhone,  &e.m_strCompany,     &e.m_strTeam,        &e.m_strTitle,
                                    &e.m_strBusiness,  &e.m_strZipCode,     &e.m_strAddress,     &e.m_strEMail,
                                    &e.m_strMemo,      &e.m_strBirthday};
            // The 14 texts fill columns 3 to 16 in the order of the SELECT; the birthday type is
            // then column 17 and the last field column 21.
            int column = 3;
            for (std::string* text : texts)
                *text = q.getStringField(column++);
            e.m_nBirthdayType = q.getIntField(column++);
            e.m_strRelatedName = q.getStringField(column++);
            e.m_strHowKnow = q.getStringField(column++);
            e.m_strRecommender = q.getStringField(column++);
            e.m_strFavority = q.getStringField(column);
            list.AddTail_Copy(&e);
        });
}
