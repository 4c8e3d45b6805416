/*
 * Holds the items of the download list with their states and maps table rows to items. Sorting
 * rearranges only m_order, so an item keeps its number while its row moves, and RowOfItem finds
 * the row it has now.
 */
#include "record_download_rows.h"

#include <algorithm>

CRecordDownloadRows::CRecordDownloadRows(std::vector<RecordDownloadItem> items)
    : m_items(std::move(items)), m_states(m_items.size(), RecordRowState::Waiting)
{
    for (int i = 0; i < Count(); ++i)
        m_order.push_back(i);
}

int CRecordDownloadRows::RowOfItem(int nItem) const
{
    const auto it = std::find(m_order.begin(), m_order.end(), nItem);
    return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}

std::string CRecordDownloadRows::Text(int nRow, int nColumn) const
{
    const int nItem = ItemAtRow(nRow);
    const RecordDownloadItem &item = Item(nItem);
    switch (nColumn) {
    case Index:
        return std::to_string(nItem);
    case Peer:
        return item.strPeerPhone;
    case Title:
        return item.strTitle;
    case State:
        return RecordRowStateText(ItemState(nItem));
    default:
        return "";
    }
}

bool CRecordDownloadRows::SortBy(int nColumn)
{
    if (nColumn != Peer && nColumn != Title && nColumn != State)
        return false;
    auto key = [this, nColumn](int nItem) {
        // The state sorts by its label's bytes, which in UTF-8 puts waiting first, then failed,
        // then done when ascending.
        return nColumn == Peer    ? Item(nItem).strPeerPhone
               : nColumn == Title ? Item(nItem).strTitle
                                  : std::string(RecordRowStateText(ItemState(nItem)));
    };
    // One direction serves all three columns and flips after each sort, so Peer followed by Title
    // sorts the second one the opposite way.
    const bool bAscending = m_bSortAscending;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        // std::string compares as unsigned bytes, the shorter first on a
        // common start.
        return bAscending ? key(a) < key(b) : key(b) < key(a);
    });
    m_bSortAscending = !m_bSortAscending;
    return true;
}

bool CRecordDownloadRows::IsRetryClick(int nRow, int nColumn) const
{
    // The range test comes first, so ShowsRetryMark is not asked about a row outside the list.
    return nRow >= 0 && nRow < Count() && nColumn == Retry && ShowsRetryMark(nRow);
}
