#include "AddressNumberMap.h"

#include "CQDBManager.h"

std::map<std::string, CAddressTbData> MapAddressEntriesByNumber(CQDBManager &db)
{
    // Company books first and, within a book, the highest entry first: the
    // entry entered last for a number is the one that stays.
    CAddressTbDataList entries;
    db.Address_Search_ByQuery(CQDBManager::AddressFilter::All, "", CQDBManager::AddressOrder::BookDesc_NumberDesc,
                              entries);
    std::map<std::string, CAddressTbData> entryOfNumber;
    for (const auto &entry : entries.m_listData) {
        for (const std::string *number :
             {&entry->m_strMobilePhone, &entry->m_strOfficePhone, &entry->m_strHomePhone, &entry->m_strFaxPhone})
            if (!number->empty())
                entryOfNumber.insert_or_assign(*number, *entry);
    }
    return entryOfNumber;
}
