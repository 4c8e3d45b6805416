/*
 * Keeps the shown page, the texts of its group of buttons and a count taken only as far as needed.
 * Moves go through ShowGroup, which has CountTo extend the count and numbers the buttons, and then
 * through ClickButton, which reads the page from the button's text. The group must therefore be
 * shown before the click.
 */
#include "paged_list_model.h"

#include <algorithm>
#include <limits>

int CPagedListModel::PageCountOf(int nItemCount) const
{
    if (nItemCount < 1)
        return 1;
    return (nItemCount - 1) / m_nPageSize + 1;
}

int CPagedListModel::ItemCount() const
{
    CountTo(0);
    return m_nItemCount;
}

int CPagedListModel::ShownCount() const
{
    if (m_nCurPageNo < 1)
        return 0;
    // 250 records at 100 a page leave 50 on page 3; a page past the end gives 0, not a negative
    // count.
    return std::clamp(m_nItemCount - FirstIndex(), 0, m_nPageSize);
}

void CPagedListModel::Init(int nItemCount, int nPageNo)
{
    const int n = std::max(nItemCount, 0);
    Init([n](int nLimit) { return nLimit > 0 ? std::min(n, nLimit) : n; }, nPageNo);
}

void CPagedListModel::Init(ListCountFn count, int nPageNo)
{
    m_count = std::move(count);
    m_nItemCount = 0;
    m_bExact = false;
    int nRequested = nPageNo;
    if (nRequested < 1)
        nRequested = m_nCurPageNo < 1 ? 1 : m_nCurPageNo;
    CountTo(RowsToKnowGroup((nRequested - 1) / kPageButtonsPerGroup + 1));
    // With 1200 records at 100 a page, a request for page 25 ends at page 12: index 11, so group 2
    // and button 1.
    const int nIndex = std::min(CountedPages(), nRequested) - 1;
    m_nGroup = 0;
    ShowGroup(nIndex / kPageButtonsPerGroup + 1);
    ClickButton(nIndex % kPageButtonsPerGroup);
}

int CPagedListModel::RowsToKnowGroup(int nGroup) const
{
    // At 100 rows a page group 1 asks for 1001 rows: the extra one proves that page 11, and so a
    // next group, exists. The product is formed in long long and capped to fit an int.
    const long long rows = static_cast<long long>(std::max(nGroup, 1)) * kPageButtonsPerGroup * m_nPageSize + 1;
    return static_cast<int>(std::min<long long>(rows, std::numeric_limits<int>::max()));
}

void CPagedListModel::CountTo(int nRows) const
{
    if (m_bExact || (nRows > 0 && m_nItemCount >= nRows))
        return;
    const int n = m_count ? std::max(m_count(nRows), 0) : 0;
    // An answer below the limit means the list ended there; one equal to the limit leaves the
    // count open.
    m_bExact = nRows <= 0 || n < nRows;
    m_nItemCount = n;
}

bool CPagedListModel::ShowGroup(int nGroup)
{
    if (nGroup < 1)
        return false;
    CountTo(RowsToKnowGroup(nGroup));
    const int nFirst = (nGroup - 1) * kPageButtonsPerGroup + 1;
    if (nFirst < 1 || nFirst > CountedPages())
        return false;
    const int nLast = std::min(nFirst + kPageButtonsPerGroup - 1, CountedPages());
    for (int i = 0; i < kPageButtonsPerGroup; ++i)
        m_buttonTexts[i] = nFirst + i <= nLast ? std::to_string(nFirst + i) : std::string();
    m_nGroup = nGroup;
    return true;
}

bool CPagedListModel::ClickButton(int nButtonIndex)
{
    if (nButtonIndex < 0 || nButtonIndex >= kPageButtonsPerGroup || m_buttonTexts[nButtonIndex].empty())
        return false;
    m_nCurPageNo = std::stoi(m_buttonTexts[nButtonIndex]);
    return true;
}

int CPagedListModel::PressedButton() const
{
    if (m_nGroup < 1 || m_nCurPageNo < 1)
        return -1;
    // Page 12 in group 2 is button 1. A page outside the numbered group has no pressed button.
    const int nIndex = m_nCurPageNo - (m_nGroup - 1) * kPageButtonsPerGroup - 1;
    return nIndex >= 0 && nIndex < kPageButtonsPerGroup ? nIndex : -1;
}

bool CPagedListModel::First()
{
    return ShowGroup(1) && ClickButton(0);
}

bool CPagedListModel::PrevGroup()
{
    // A group with another after it is full, so its tenth button is numbered.
    return ShowGroup(m_nGroup - 1) && ClickButton(kPageButtonsPerGroup - 1);
}

bool CPagedListModel::NextGroup()
{
    return ShowGroup(m_nGroup + 1) && ClickButton(0);
}

bool CPagedListModel::Last()
{
    CountTo(0); // the whole count: the last page is wherever the list ends
    const int nLast = CountedPages() - 1;
    return ShowGroup(nLast / kPageButtonsPerGroup + 1) && ClickButton(nLast % kPageButtonsPerGroup);
}

std::string ListCountText(const CPagedListModel &model)
{
    return std::to_string(model.CountedItems()) + (model.CountIsExact() ? "" : " 이상");
}
