// The compose panel's recipient rows: each row owns a copy of the item it
// was added from; its number is the item's preferred number. No wx here; the
// panel's list shows what this holds.
#pragma once

#include "address_records.h"

#include <string>
#include <vector>

inline constexpr int kRecipientAdded = 0;
inline constexpr int kRecipientDuplicate = 2;

class CRecipientRows {
public:
    // 2 (nothing added) when bDupCheck and a row has the same number, else 0.
    int AddRecipient(const CAddressbookTree_Item_Data &item, bool bDupCheck);
    // Appends every item whose number is neither in the rows nor added before
    // in this call; returns how many were appended.
    int AddRecipients(const std::vector<CAddressbookTree_Item_Data> &items);
    // With a negative index the first row that is the same entry (book and
    // number), else the row at the index; -1 when there is none.
    int DeleteRecipient(const CAddressbookTree_Item_Data &item, int nIndex);
    // Deletes the rows at these indexes, the highest first.
    void DeleteRows(std::vector<int> indexes);
    void ClearRecipients() { m_rows.clear(); }

    int Count() const { return static_cast<int>(m_rows.size()); }
    const CAddressbookTree_Item_Data &Item(int nIndex) const { return m_rows.at(nIndex); }
    std::string Number(int nIndex) const;
    std::string DisplayText(int nIndex) const;
    // Every row's number, in row order.
    std::vector<std::string> Numbers() const;

    // Width of the display column: narrower once a scroll bar appears.
    static int DisplayColumnWidth(int nRows) { return nRows >= 8 ? 107 : 120; }

private:
    bool HasNumber(const std::string &number) const;

    std::vector<CAddressbookTree_Item_Data> m_rows;
};

// The number of an item by its preferred-number code (1 mobile, 2 office,
// 3 home, 4 fax).
std::string RecipientNumberOf(const CAddressbookTree_Item_Data &item);

// A row for a number typed or handed over by another window: the display
// text as its name, the number as its mobile number.
CAddressbookTree_Item_Data MakeNumberRecipient(const std::string &strDisplay, const std::string &strNumber);
