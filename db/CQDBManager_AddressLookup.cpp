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
    " WHEN szMobilePhone LIKE ?5 ESCAPE '\\' OR szOfficePhone LIKE ?5 ESCAPE '\\'"
    " OR szHomePhone LIKE ?5 ESCAPE '\\' OR szFaxPhone LIKE ?5 ESCAPE '\\' THEN 4"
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
    DbParams params{GetUserID(), strText, LikeContains(strText)};
    params.push_back(strDigits.empty() ? DbValue() : DbValue(strDigits));
    params.push_back(strDigits.size() >= 4 ? DbValue("%" + EscapeLike(strDigits)) : DbValue());
    return address_rows::ReadRows(*this, "CQDBManager::Address_LookupTyped()", kLookup, params,
                                  [&](const CppSQLite3Query& q) {
                                      address_rows::ReadAddressRow(q, GetUserID(), *pEntry);
                                      *pnStep = q.getIntField(kStepColumn);
                                  });
}
