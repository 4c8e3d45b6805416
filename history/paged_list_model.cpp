#include "paged_list_model.h"

#include <algorithm>

int CPagedListModel::PageCountOf(int nItemCount) const
{
    if (nItemCount < 1)
        return 1;
    return (nItemCount - 1) / m_nPageSize + 1;
}

int CPagedListModel::ShownCount() const
{
    if (m_nCurPageNo < 1)
        return 0;
    return std::clamp(m_nItemCount - FirstIndex(), 0, m_nPageSize);
}

void CPagedListModel::Init(int nItemCount, int nPageNo)
{
    m_nItemCount = std::max(nItemCount, 0);
    int nRequested = nPageNo;
    if (nRequested < 1)
        nRequested = m_nCurPageNo < 1 ? 1 : m_nCurPageNo;
    const int nIndex = std::min(PageCount(), nRequested) - 1;
    m_nGroup = 0;
    ShowGroup(nIndex / kPageButtonsPerGroup + 1);
    ClickButton(nIndex % kPageButtonsPerGroup);
}

bool CPagedListModel::ShowGroup(int nGroup)
{
    const int nFirst = (nGroup - 1) * kPageButtonsPerGroup + 1;
    if (nFirst < 1 || nFirst > PageCount())
        return false;
    const int nLast = std::min(nFirst + kPageButtonsPerGroup - 1, PageCount());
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
    const int nIndex = m_nCurPageNo - (m_nGroup - 1) * kPageButtonsPerGroup - 1;
    return nIndex >= 0 && nIndex < kPageButtonsPerGroup ? nIndex : -1;
}

bool CPagedListModel::First()
{
    return ShowGroup(1) && ClickButton(0);
}

bool CPagedListModel::PrevGroup()
{
    return ShowGroup(m_nGroup - 1) && ClickButton(kPageButtonsPerGroup - 1);
}

bool CPagedListModel::NextGroup()
{
    return ShowGroup(m_nGroup + 1) && ClickButton(0);
}

bool CPagedListModel::Last()
{
    const int nLast = PageCount() - 1;
    return ShowGroup(nLast / kPageButtonsPerGroup + 1) && ClickButton(nLast % kPageButtonsPerGroup);
}
