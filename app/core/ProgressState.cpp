/*
 * Keeps a position against a total and turns the pair into a bar position and a count text.
 * Without a total both come back empty or 0, so neither divides by zero.
 */
#include "ProgressState.h"

#include "daily_log.h"

void CProgressState::SetTotal(int total)
{
    m_nTotal = total;
    m_nPos = 0;
}

void CProgressState::SetPos(int position, bool clamp)
{
    if (!HasTotal())
        return;
    m_nPos = (clamp && position > m_nTotal) ? m_nTotal : position;
}

void CProgressState::StepIt()
{
    if (HasTotal())
        SetPos(m_nPos + 1, true);
}

void CProgressState::Reset()
{
    m_nPos = 0;
    m_nTotal = 0;
}

int CProgressState::BarPos() const
{
    if (!HasTotal())
        return 0;
    // Widened to 64 bits before the multiplication: a position above 2,147,483 times 1000 would
    // overflow an int.
    return static_cast<int>(static_cast<long long>(m_nPos) * kBarRange / m_nTotal);
}

std::string CProgressState::CountText() const
{
    if (!HasTotal())
        return {};
    // Single precision, as the window always computed it.
    const float percent = static_cast<float>(m_nPos) * 100.0f / static_cast<float>(m_nTotal);
    return StringFormat("%d / %d (%.1f%%)", m_nPos, m_nTotal, static_cast<double>(percent));
}
