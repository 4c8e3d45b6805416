// The page arithmetic of a paged list: n records shown s to a page, pages
// numbered from 1 and grouped ten to a row of page buttons. Every history
// list (calls, messages, memos, to-dos, recording search) pages this way;
// only the page size differs.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Rows a page of each list kind shows.
inline constexpr int kCallLogPageSize = 100;
inline constexpr int kSmsLogPageSize = 50;
inline constexpr int kMemoPageSize = 100;
inline constexpr int kPageButtonsPerGroup = 10;

// The count of a list, asked no further than a limit: min(count, nLimit);
// a limit of 0 or less asks for the whole count. The page bar needs the
// count only as far as the group of page buttons it shows (and the whole
// count only for ">>"), so a long list is never counted to its end to show
// its first page.
using ListCountFn = std::function<int(int nLimit)>;

class CPagedListModel {
public:
    explicit CPagedListModel(int nPageSize) : m_nPageSize(nPageSize > 0 ? nPageSize : 1) {}

    int PageSize() const { return m_nPageSize; }
    // The list's count and page count. The page bar itself never needs them
    // whole; a caller that asks has the list counted to its end then.
    int ItemCount() const;
    // (n - 1) / s + 1: an empty list still has its one, empty, page.
    int PageCount() const { return PageCountOf(ItemCount()); }
    int PageCountOf(int nItemCount) const;
    // The records counted so far, without counting further: the count when
    // CountIsExact, else a lower bound that reaches past the group of pages
    // shown.
    int CountedItems() const { return m_nItemCount; }
    bool CountIsExact() const { return m_bExact; }
    // 1-based page shown now; 0 before the first page.
    int CurPageNo() const { return m_nCurPageNo; }
    // Index of the first record of the shown page and how many it shows.
    int FirstIndex() const { return m_nCurPageNo < 1 ? 0 : (m_nCurPageNo - 1) * m_nPageSize; }
    int ShownCount() const;

    // A new list of n records: a page below 1 keeps the page shown now (or
    // 1), one beyond the last shows the last. Numbers the group of that page.
    void Init(int nItemCount, int nPageNo);
    // The same for a list counted as far as needed, through count.
    void Init(ListCountFn count, int nPageNo);
    // Numbers the buttons for a 1-based group; false (nothing changes) when
    // the group does not exist.
    bool ShowGroup(int nGroup);
    // The page whose number stands on button 0..9; false when that button
    // is not numbered.
    bool ClickButton(int nButtonIndex);

    // The page bar's four arrows; false when they lead nowhere.
    bool First();
    bool PrevGroup();
    bool NextGroup();
    bool Last();

    // Texts of the ten page buttons ("" for a hidden one) and the pressed one.
    const std::vector<std::string> &ButtonTexts() const { return m_buttonTexts; }
    int PressedButton() const;

private:
    // Counts on until it is known whether the list holds nRows records (0
    // or less: the whole count).
    void CountTo(int nRows) const;
    // The pages known to exist so far.
    int CountedPages() const { return PageCountOf(m_nItemCount); }
    // Rows that tell whether a group's last page and the next group exist.
    int RowsToKnowGroup(int nGroup) const;

    int m_nPageSize;
    ListCountFn m_count;
    // What has been counted; a lazy ItemCount completes it.
    mutable int m_nItemCount = 0;
    mutable bool m_bExact = true;
    int m_nCurPageNo = 0;
    int m_nGroup = 0; // 1-based group numbered on the buttons; 0 before
    std::vector<std::string> m_buttonTexts = std::vector<std::string>(kPageButtonsPerGroup);
};

// The count as the lists log it: the number, or "N 이상" while the list has
// not been counted to its end.
std::string ListCountText(const CPagedListModel &model);
