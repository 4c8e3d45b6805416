// The compose panel's look-up of a typed name or number in the address book.
#include "CQDBManager.h"
#include "CQDBManager_AddressRows.h"
#include "sql_like.h"

using address_rows::kAddressColumns;

namespace {

// The steps are one CASE, so the entries are read once whatever step
// matches; a step switched off gets NULL, which matches nothing.
const std::string kLookup = std::string("SELECT ") + kAddressColumns +
    ", CASE WHEN szArName = ?2 THEN 1"
    " WHEN szArName LIKE ?3 ESCAPE '\\' THEN 2"
    " WHEN szMobilePhone = ?4 OR szOfficePhone = ?4 OR szHomePhone = ?4 OR szFaxPhone = ?4 THEN 3"
    " WHEN substr(szMobilePhone, ?6) = ?5 OR substr(szOfficePhone, ?6) = ?5"
    " OR substr(szHomePhone, ?6) = ?5 OR substr(szFaxPhone, ?6) = ?5 THEN 4"
    " END AS nStep FROM Address WHERE szUserID = ?1 AND nStep IS NOT NULL"
    " ORDER BY nStep ASC, nAgType ASC, nArNo DESC LIMIT 1";
constexpr int kStepColumn = 26;

} // namespace

int CQDBManager::Address_LookupTyped(const std::string& strText, const std::string& strDigits,
                                     CAddressTbData* pEntry, int* pnStep)
{
    *pnStep = 0;
    if (strText.empty())
        return DBRET_OK;
    const DbValue digits = strDigits.empty() ? DbValue() : DbValue(strDigits);
    // The ending compared as the last characters, cheaper than a LIKE scan.
    const DbValue ending = strDigits.size() >= 4 ? DbValue(strDigits) : DbValue();
    const DbParams params{GetUserID(), strText, LikeContains(strText), digits, ending,
                          -static_cast<int>(strDigits.size())};
    return address_rows::ReadRows(*this, "CQDBManager::Address_LookupTyped()", kLookup, params,
                                  [&](const CppSQLite3Query& q) {
                                      address_rows::ReadAddressRow(q, GetUserID(), *pEntry);
                                      *pnStep = q.getIntField(kStepColumn);
                                  });
}
