// The page arithmetic of a paged list: n records shown s to a page, pages
// numbered from 1 and grouped ten to a row of page buttons. Every history
// list (calls, messages, memos, to-dos, recording search) pages this way;
// only the page size differs.
#pragma once

#include <string>
#include <vector>

// Rows a page of each list kind shows.
inline constexpr int kCallLogPageSize = 100;
inline constexpr int kSmsLogPageSize = 50;
inline constexpr int kMemoPageSize = 100;
inline constexpr int kPageButtonsPerGroup = 10;

class CPagedListModel {
public:
    explicit CPagedListModel(int nPageSize) : m_nPageSize(nPageSize > 0 ? nPageSize : 1) {}

    int PageSize() const { return m_nPageSize; }
    int ItemCount() const { return m_nItemCount; }
    // (n - 1) / s + 1: an empty list still has its one, empty, page.
    int PageCount() const { return PageCountOf(m_nItemCount); }
    int PageCountOf(int nItemCount) const;
    // 1-based page shown now; 0 before the first page.
    int CurPageNo() const { return m_nCurPageNo; }
    // Index of the first record of the shown page and how many it shows.
    int FirstIndex() const { return m_nCurPageNo < 1 ? 0 : (m_nCurPageNo - 1) * m_nPageSize; }
    int ShownCount() const;

    // A new list of n records: a page below 1 keeps the page shown now (or
    // 1), one beyond the last shows the last. Numbers the group of that page.
    void Init(int nItemCount, int nPageNo);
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

    int m_nPageSize;
    int m_nItemCount = 0;
    int m_nCurPageNo = 0;
    int m_nGroup = 0; // 1-based group numbered on the buttons; 0 before
    std::vector<std::string> m_buttonTexts = std::vector<std::string>(kPageButtonsPerGroup);
};
