/*
 * Adds up sends until a fetch takes the count; three messages wait 8030 ms.
 */
#include "pending_send_results.h"

int CPendingSendResults::OnSent(int nSent)
{
    m_nPendingSentCount += nSent;
    return PeriodMs(nSent);
}

int CPendingSendResults::TakePending()
{
    const int pending = m_nPendingSentCount;
    m_nPendingSentCount = 0;
    return pending;
}
