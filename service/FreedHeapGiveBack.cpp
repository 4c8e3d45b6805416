/*
 * Adds up freed bytes and returns heap pages at a threshold.
 */
#include "FreedHeapGiveBack.h"

#include "process_memory.h"

void CFreedHeapGiveBack::Freed(std::size_t nBytes)
{
    m_nGathered += nBytes;
    if (m_nGathered >= m_nEveryBytes)
        GiveBack();
}

void CFreedHeapGiveBack::Rest()
{
    // 1 MiB with the default step.
    if (m_nGathered >= m_nEveryBytes / 8)
        GiveBack();
}

void CFreedHeapGiveBack::GiveBack()
{
    GiveBackFreedHeap();
    m_nGathered = 0;
    ++m_nCount;
}
