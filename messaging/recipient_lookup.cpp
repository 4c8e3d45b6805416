#include "recipient_lookup.h"

#include "CQDBManager.h"
#include "bidi_isolate.h"
#include "daily_log.h"
#include "memo_message_queries.h"
#include "text_util.h"

namespace {

// Step 4's number: the first of mobile, office, home, fax that ends with the
// digits.
std::string NumberEndingWith(const CAddressTbData &entry, const std::string &digits)
{
    for (const std::string *phone :
         {&entry.m_strMobilePhone, &entry.m_strOfficePhone, &entry.m_strHomePhone, &entry.m_strFaxPhone}) {
        if (phone->size() >= digits.size() && phone->compare(phone->size() - digits.size(), digits.size(), digits) == 0)
            return *phone;
    }
    return {};
}

std::string FirstNumber(const CAddressTbData &entry)
{
    for (const std::string *phone :
         {&entry.m_strMobilePhone, &entry.m_strOfficePhone, &entry.m_strHomePhone, &entry.m_strFaxPhone})
        if (!phone->empty())
            return *phone;
    return {};
}

// The other party of a history row and the row's text.
RecipientPick FromHistory(int nDirect, const std::string &caller, const std::string &callee,
                          const std::string &peerName)
{
    RecipientPick pick;
    pick.number = nDirect == 1 ? callee : caller;
    pick.display = peerName.empty() ? FormatPhoneNumber(pick.number) : IsolatedNameWithNumber(peerName, pick.number);
    return pick;
}

// Returns true when the address book ended the search (pick set when the
// matched entry had a number for it).
bool FromAddressBook(CQDBManager &db, const std::string &typed, const std::string &digits,
                     std::optional<RecipientPick> &pick)
{
    CAddressTbData entry;
    int nStep = 0;
    // A failed query counts as no match; the next places are still asked.
    if (db.Address_LookupTyped(typed, digits, &entry, &nStep) != DBRET_OK || nStep == 0)
        return false;
    std::string number;
    switch (nStep) {
    case 1:
    case 2:
        number = FirstNumber(entry);
        if (!number.empty())
            pick = RecipientPick{number, IsolatedNameWithNumber(entry.m_strArName, FormatPhoneNumber(number))};
        break;
    case 3:
        pick = RecipientPick{digits, IsolatedNameWithNumber(entry.m_strArName, digits)};
        break;
    default:
        number = NumberEndingWith(entry, digits);
        if (!number.empty())
            pick = RecipientPick{number, IsolatedNameWithNumber(entry.m_strArName, number)};
        break;
    }
    return true;
}

bool FromCallLog(CQDBManager &db, const std::string &digits, std::optional<RecipientPick> &pick)
{
    CQDBManager::CallLogSearch criteria;
    criteria.strPeerPhoneEndsWith = digits;
    criteria.nLimit = 1;
    CCallLogTbDataList list;
    if (db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, list) != DBRET_OK ||
        list.m_listData.empty())
        return false;
    const auto &row = *list.m_listData.front();
    pick = FromHistory(row.m_nCallDirect, row.m_strCallerPhone, row.m_strCalleePhone, row.m_strPeerName);
    return true;
}

bool FromSmsLog(CQDBManager &db, const std::string &digits, std::optional<RecipientPick> &pick)
{
    SmsLogSearchFilter filter;
    filter.strPeerPhoneSuffix = digits;
    filter.nMaxRows = 1;
    CSmsLogTbDataList list;
    if (db.SmsLog_Search(filter, SmsLogOrder::ReserveTimeDesc, list) != DBRET_OK || list.m_listData.empty())
        return false;
    const auto &row = *list.m_listData.front();
    pick = FromHistory(row.m_nSmsDirect, row.m_strCallerPhone, row.m_strCalleePhone, row.m_strPeerName);
    return true;
}

} // namespace

std::optional<RecipientPick> LookupTypedRecipient(CQDBManager &db, const std::string &strTyped)
{
    if (strTyped.empty())
        return std::nullopt;
    const std::string digits = GetDigitsOnly(strTyped);
    std::optional<RecipientPick> pick;
    // The first place that knows the text ends the search, even when its row
    // gives no number; the histories are asked only for 4 digits or more.
    if (!FromAddressBook(db, strTyped, digits, pick) && digits.size() >= 4 && !FromCallLog(db, digits, pick))
        FromSmsLog(db, digits, pick);
    if (pick && !pick->number.empty())
        return pick;
    if (digits.empty())
        return std::nullopt;
    return RecipientPick{digits, FormatPhoneNumber(digits)};
}

std::string RecipientDuplicateText(const std::string &strNumber)
{
    return StringFormat("입력한 전화번호(%s)는 리스트에 이미 추가되어 있습니다.", strNumber.c_str());
}
