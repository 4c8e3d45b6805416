#include "WriteFaultRetry.h"

#include <algorithm>

void CWriteFaultRetry::Retried(bool bWhole, TimePoint now)
{
    if (bWhole) {
        Forget();
        return;
    }
    ++m_nFailedRetries;
    auto pause = kFirstPause;
    for (int i = 1; i < m_nFailedRetries && pause < kLongestPause; ++i)
        pause *= 2;
    m_nextTry = now + std::min(pause, kLongestPause);
}

void CWriteFaultRetry::RoomAgain()
{
    m_nFailedRetries = 0;
    m_nextTry = {};
}

void CWriteFaultRetry::Forget()
{
    m_bOwed = false;
    m_nFailedRetries = 0;
    m_nextTry = {};
}
