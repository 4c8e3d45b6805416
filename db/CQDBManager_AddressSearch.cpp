// Searches of the address-book entries: the text search of one group and the
// typed look-ups that name the other party of calls and messages.
#include "CQDBManager.h"
#include "CQDBManager_AddressRows.h"
#include "sql_like.h"
#include "text_match.h"

#include <vector>

using address_rows::kAddressColumns;

namespace {

// Ends with the user condition, so the fragments below start with " AND" and can be appended as
// they are. The columns keep the order ReadAddressRow reads them in.
const std::string kSelectUser = std::string("SELECT ") + kAddressColumns + " FROM Address WHERE szUserID = ?";
// Exact comparison with each number column. The four placeholders are separate parameters, so the
// same value has to be bound four times.
const char kWherePhone[] = " AND (szMobilePhone = ? OR szOfficePhone = ? OR szHomePhone = ? OR szFaxPhone = ?)";
const char kWhereName[] = " AND szArName = ?";

// Gives an empty string for None, so the caller can append the result unconditionally; the other
// texts bring their own leading space.
const char* OrderByText(CQDBManager::AddressOrder order)
{
    switch (order) {
    case CQDBManager::AddressOrder::BookAsc_NumberDesc:
        return " ORDER BY nAgType ASC, nArNo DESC";
    case CQDBManager::AddressOrder::BookDesc_NumberDesc:
        return " ORDER BY nAgType DESC, nArNo DESC";
    case CQDBManager::AddressOrder::None:
        break;
    }
    return "";
}

// Serves the log line of Address_Search_ByQuery; the SQL does not depend on it.
const char* FilterName(CQDBManager::AddressFilter filter)
{
    switch (filter) {
    case CQDBManager::AddressFilter::Phone:
        return "Phone";
    case CQDBManager::AddressFilter::Name:
        return "Name";
    case CQDBManager::AddressFilter::All:
        break;
    }
    return "All";
}

}  // namespace

// The values are numbered, not positional: params must already hold the user as ?1 and the values
// of condition from ?2 on. With three values passed in, the first one bound here becomes ?4.
std::string address_rows::MatchingEntries(CQDBManager& db, const std::string& condition, const std::string& strSearch,
                                          DbParams& params)
{
    static const std::vector<std::string> kSearched = {"szArName",   "szMobilePhone", "szOfficePhone", "szHomePhone",
                                                       "szFaxPhone", "szCompany",     "szTeam"};
    // The value is appended before the size is taken, because SQLite numbers parameters from 1:
    // the new size is the number of the value just added.
    const BindParamFn bind = [&params](DbValue value) {
        params.push_back(std::move(value));
        return "?" + std::to_string(params.size());
    };
    const CTextMatch match(db, TextIndexTable::Address, kSearched, strSearch, 0);
    // From and Condition bind through the same lambda, so a value keeps its own number wherever
    // its text ends up in the statement.
    const std::string from = match.From("Address", bind);
    return std::string("SELECT ") + kAddressColumns + " FROM " + from + " WHERE szUserID = ?1" + condition + " AND " +
           match.Condition("Address", bind) + " ORDER BY szArName ASC, nArNo ASC";
}

// Matches are appended to list, which is not cleared first. If reading breaks off midway, the
// entries read so far stay in it and DBRET_SQL_ERROR is returned.
int CQDBManager::Address_SearchList(int nAgType, int64_t llAgNo, const std::string& strSearch, CAddressTbDataList& list)
{
    // The order is fixed by the condition below: user ?1, book ?2, group ?3.
    DbParams params{GetUserID(), nAgType, llAgNo};
    const std::string sql = address_rows::MatchingEntries(*this, " AND nAgType = ?2 AND nAgNo = ?3", strSearch, params);
    return address_rows::ReadRows(*this, "CQDBManager::Address_SearchList()", sql, params,
                                  [&](const CppSQLite3Query& q) {
                                      auto entry = std::make_unique<CAddressTbData>();
                                      address_rows::ReadAddressRow(q, GetUserID(), *entry);
                                      list.m_listData.push_back(std::move(entry));
                                  });
}

// Builds the statement and its parameters side by side, so each case must add as many values as
// its fragment has placeholders. Results are appended to list; no match is still DBRET_OK.
int CQDBManager::Address_Search_ByQuery(AddressFilter filter, const std::string& strValue, AddressOrder order,
                                        CAddressTbDataList& list)
{
    std::string sql = kSelectUser;
    DbParams params{GetUserID()};
    switch (filter) {
    case AddressFilter::Phone:
        sql += kWherePhone;
        params.insert(params.end(), 4, DbValue(strValue));
        break;
    case AddressFilter::Name:
        sql += kWhereName;
        params.emplace_back(strValue);
        break;
    case AddressFilter::All:
        break;
    }
    sql += OrderByText(order);
    // Logged before the check for an empty value, so a look-up that is then skipped also leaves a
    // line.
    WriteLog("CQDBManager::Address_Search_ByQuery() strQuery=%s <- (%s, %s)", sql.c_str(), FilterName(filter),
             strValue.c_str());

    // An empty number or name names nobody; matching it would pick an
    // arbitrary entry whose field happens to be empty.
    if (filter != AddressFilter::All && strValue.empty())
        return DBRET_OK;

    return address_rows::ReadRows(*this, "CQDBManager::Address_Search_ByQuery()", sql, params,
                                  [&](const CppSQLite3Query& q) {
                                      auto entry = std::make_unique<CAddressTbData>();
                                      address_rows::ReadAddressRow(q, GetUserID(), *entry);
                                      list.m_listData.push_back(std::move(entry));
                                  });
}

// Reads seven columns instead of whole records. Rows are appended to entries in no defined order,
// since the query has no ORDER BY.
int CQDBManager::Address_GetNumbers(std::vector<AddressNumbers>& entries)
{
    static const char kQuery[] = "SELECT nAgType, nArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone, "
                                 "szFaxPhone FROM Address WHERE szUserID = ?";
    return address_rows::ReadRows(*this, "CQDBManager::Address_GetNumbers()", kQuery, {GetUserID()},
                                  [&](const CppSQLite3Query& q) {
                                      AddressNumbers& e = entries.emplace_back();
                                      e.nAgType = q.getIntField(0);
                                      e.llArNo = q.getInt64Field(1);
                                      e.strArName = q.getStringField(2, "");
                                      // Columns 3 to 6 are mobile, office, home and fax, and land
                                      // in strNumbers[0] to [3] in that order. A NULL number is
                                      // read as an empty string.
                                      for (int i = 0; i < 4; ++i)
                                          e.strNumbers[i] = q.getStringField(3 + i, "");
                                  });
}
