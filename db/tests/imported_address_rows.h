// The rows an address-book import of one group leaves stored: the group and
// its first entries, as a cut import would have written them.
#pragma once

#include "CQDBManager.h"

#include <string>

// Stores group nAgNo of the personal book and nEntries entries in it, in one
// transaction; false at the first row that could not be stored.
inline bool StoreImportedGroup(CQDBManager &db, int64_t nAgNo, int nEntries)
{
    CDbTransaction tx(db, "StoreImportedGroup");
    CAddressGroupTbData group;
    group.m_nAgType = 1;
    group.m_llAgNo = nAgNo;
    group.m_strAgName = "거래처";
    if (db.AddressGroup_Add(group) != 0)
        return false;
    for (int i = 0; i < nEntries; ++i) {
        CAddressTbData entry;
        entry.m_nAgType = 1;
        entry.m_llAgNo = nAgNo;
        entry.m_llArNo = 1000 + i;
        entry.m_strArName = "거래처 " + std::to_string(i);
        entry.m_strMobilePhone = "0101000" + std::to_string(1000 + i);
        if (db.Address_Add(entry) != 0)
            return false;
    }
    return tx.Commit();
}
