// Searches of the address-book entries: the text search of one group and the
// typed look-ups that name the other party of calls and messages.
#include "CQDBManager.h"
#include "CQDBManager_AddressRows.h"
#include "sql_like.h"

using address_rows::kAddressColumns;

namespace {

const std::string kSearchGroup = std::string("SELECT ") + kAddressColumns +
                                 " FROM Address WHERE szUserID = ? AND nAgType = ? AND nAgNo = ? AND " +
                                 address_rows::kAddressTextMatch + " ORDER BY szArName ASC, nArNo ASC";

const std::string kSelectUser = std::string("SELECT ") + kAddressColumns + " FROM Address WHERE szUserID = ?";
const char kWherePhone[] = " AND (szMobilePhone = ? OR szOfficePhone = ? OR szHomePhone = ? OR szFaxPhone = ?)";
const char kWhereName[] = " AND szArName = ?";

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

int CQDBManager::Address_SearchList(int nAgType, int64_t llAgNo, const std::string& strSearch, CAddressTbDataList& list)
{
    DbParams params{GetUserID(), nAgType, llAgNo};
    const std::string pattern = LikeContains(strSearch);
    for (int i = 0; i < address_rows::kAddressTextMatchParams; ++i)
        params.emplace_back(pattern);
    return address_rows::ReadRows(*this, "CQDBManager::Address_SearchList()", kSearchGroup, params,
                                  [&](const CppSQLite3Query& q) {
                                      auto entry = std::make_unique<CAddressTbData>();
                                      address_rows::ReadAddressRow(q, GetUserID(), *entry);
                                      list.m_listData.push_back(std::move(entry));
                                  });
}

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
