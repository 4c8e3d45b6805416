/*
 * Weighs the resident bytes beyond the heap's against the lowest such figure since the last
 * give-back.
 */
#include "memory_give_back_rule.h"

namespace {

uint64_t Beyond(uint64_t nResidentBytes, uint64_t nHandedOutBytes)
{
    // An unsigned difference below zero would wrap to a huge value.
    return nResidentBytes > nHandedOutBytes ? nResidentBytes - nHandedOutBytes : 0;
}

} // namespace

bool CMemoryGiveBackRule::ShouldGiveBack(uint64_t nResidentBytes, uint64_t nHandedOutBytes)
{
    if (nResidentBytes == 0)
        return false;
    const uint64_t nBeyond = Beyond(nResidentBytes, nHandedOutBytes);
    if (!m_nLow || nBeyond < *m_nLow)
        m_nLow = nBeyond;
    // With a low of 40 MiB this turns true at 56 MiB.
    return nBeyond >= *m_nLow + kGrowthBytes;
}

void CMemoryGiveBackRule::GaveBack(uint64_t nResidentBytes, uint64_t nHandedOutBytes)
{
    if (nResidentBytes != 0)
        m_nLow = Beyond(nResidentBytes, nHandedOutBytes);
}
