/*
 * Holds the recipient list as copied items in display order and works out each number from its
 * item when asked. Duplicates are judged by that number alone, not by name or entry. Row indexes
 * are positions in the vector, so any deletion shifts the rows behind it.
 */
#include "recipient_rows.h"
#include "bidi_isolate.h"

#include "address_phone.h"

#include <algorithm>
#include <functional>
#include <set>

std::string RecipientNumberOf(const CAddressbookTree_Item_Data &item)
{
    return AddressPhoneOf(item, item.m_nPhonePriority);
}

CAddressbookTree_Item_Data MakeNumberRecipient(const std::string &strDisplay, const std::string &strNumber)
{
    CAddressbookTree_Item_Data item;
    item.m_strItemName = strDisplay;
    // Code 1 selects the mobile number, the field filled next, so RecipientNumberOf finds it.
    item.m_nPhonePriority = 1;
    item.m_strMobilePhone = strNumber;
    return item;
}

bool CRecipientRows::HasNumber(const std::string &number) const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [&](const CAddressbookTree_Item_Data &row) { return RecipientNumberOf(row) == number; });
}

int CRecipientRows::AddRecipient(const CAddressbookTree_Item_Data &item, bool bDupCheck)
{
    if (bDupCheck && HasNumber(RecipientNumberOf(item)))
        return kRecipientDuplicate;
    m_rows.push_back(item);
    return kRecipientAdded;
}

int CRecipientRows::AddRecipients(const std::vector<CAddressbookTree_Item_Data> &items)
{
    std::set<std::string> numbers;
    for (const auto &row : m_rows)
        numbers.insert(RecipientNumberOf(row));
    int added = 0;
    for (const auto &item : items) {
        // The set starts with the rows' numbers and grows with each item, so one insert catches
        // repeats of both kinds. Items without a number share the empty text, so at most one of
        // them gets in.
        if (!numbers.insert(RecipientNumberOf(item)).second)
            continue;
        m_rows.push_back(item);
        ++added;
    }
    return added;
}

int CRecipientRows::DeleteRecipient(const CAddressbookTree_Item_Data &item, int nIndex)
{
    if (nIndex >= 0) {
        if (nIndex >= Count())
            return -1;
        m_rows.erase(m_rows.begin() + nIndex);
        return 0;
    }
    // Both fields must match, as the item number alone does not decide the entry.
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const CAddressbookTree_Item_Data &row) {
        return row.m_nAgType == item.m_nAgType && row.m_llItemNo == item.m_llItemNo;
    });
    if (it == m_rows.end())
        return -1;
    m_rows.erase(it);
    return 0;
}

void CRecipientRows::DeleteRows(std::vector<int> indexes)
{
    // Erasing from the back keeps the smaller indexes valid: for 1 and 3, row 3 goes first and row
    // 1 has not moved.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    // A repeated index would otherwise delete the row that moved into the gap.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int index : indexes)
        if (index >= 0 && index < Count())
            m_rows.erase(m_rows.begin() + index);
}

std::string CRecipientRows::Number(int nIndex) const
{
    // at() throws std::out_of_range for an index outside the rows.
    return RecipientNumberOf(m_rows.at(nIndex));
}

std::string CRecipientRows::DisplayText(int nIndex) const
{
    const CAddressbookTree_Item_Data &item = m_rows.at(nIndex);
    if (item.m_hItem != nullptr)
        return IsolatedNameWithNumber(item.m_strItemName, Number(nIndex));
    return item.m_strItemName;
}

std::vector<std::string> CRecipientRows::Numbers() const
{
    std::vector<std::string> numbers;
    for (int i = 0; i < Count(); ++i)
        numbers.push_back(Number(i));
    return numbers;
}
