// The download window's list as data: which item each row shows, the
// rows' states and texts, sorting by a column (refused while a download
// runs, so row i is item i during the batch) and where a click retries.
#pragma once

#include "record_download_item.h"

#include <string>
#include <vector>

class CRecordDownloadRows {
public:
    enum Column { Index = 0, Peer = 1, Title = 2, State = 3, Retry = 4 };

    explicit CRecordDownloadRows(std::vector<RecordDownloadItem> items);

    int Count() const { return static_cast<int>(m_items.size()); }
    const std::vector<RecordDownloadItem> &Items() const { return m_items; }
    const RecordDownloadItem &Item(int nItem) const { return m_items.at(static_cast<size_t>(nItem)); }
    int ItemAtRow(int nRow) const { return m_order.at(static_cast<size_t>(nRow)); }
    int RowOfItem(int nItem) const;

    RecordRowState ItemState(int nItem) const { return m_states.at(static_cast<size_t>(nItem)); }
    void SetItemState(int nItem, RecordRowState state) { m_states.at(static_cast<size_t>(nItem)) = state; }

    // The text of a cell of row nRow; the retry column has none (its mark
    // is an image, shown while the row failed).
    std::string Text(int nRow, int nColumn) const;
    bool ShowsRetryMark(int nRow) const { return ItemState(ItemAtRow(nRow)) == RecordRowState::Failed; }

    // Sorts by the peer, title or state column, ascending first and then
    // alternating; texts compare byte by byte, unsigned. False for other
    // columns.
    bool SortBy(int nColumn);
    // A click on the retry column of a failed row retries its item.
    bool IsRetryClick(int nRow, int nColumn) const;

private:
    std::vector<RecordDownloadItem> m_items;
    std::vector<RecordRowState> m_states;
    std::vector<int> m_order;
    bool m_bSortAscending = true;
};
