/*
 * Each tick puts two memory sizes to the rule, and again after a release.
 */
#include "CMemoryGiveBackTimer.h"

#include "process_memory.h"

void CMemoryGiveBackTimer::Notify()
{
    if (!m_rule.ShouldGiveBack(ProcessResidentBytes(), HeapBytesHandedOut()))
        return;
    m_release();
    m_rule.GaveBack(ProcessResidentBytes(), HeapBytesHandedOut());
}
