#include "AddressbookRedownload.h"

#include "AddressbookRecords.h"

namespace {
constexpr int kModeAdd = 0;
constexpr int kModeModify = 1;
constexpr int kModeDelete = 2;
} // namespace

void CAddressbookRedownload::Begin(int nAgType)
{
    const int nRequests = m_nRequests;
    *this = CAddressbookRedownload{};
    m_nAgType = nAgType;
    m_nRequests = nRequests;
}

void CAddressbookRedownload::End() { *this = CAddressbookRedownload{}; }

bool CAddressbookRedownload::Takes(int nAgType) const
{
    return m_nAgType != 0 && LocalBookKind(nAgType) == m_nAgType;
}

void CAddressbookRedownload::ApplyGroup(int nMode, const CAddressGroupTbData &group)
{
    if (nMode == kModeDelete) {
        m_groups.erase(group.m_llAgNo);
        return;
    }
    const auto found = m_groups.find(group.m_llAgNo);
    if (found == m_groups.end()) {
        m_groups.emplace(group.m_llAgNo, group);
        return;
    }
    // An add of a stored group is refused by the table: the first one stays.
    if (nMode == kModeModify) {
        found->second.m_llAgParentNo = group.m_llAgParentNo;
        found->second.m_strAgName = group.m_strAgName;
        found->second.m_strModTime = group.m_strModTime;
    }
}

void CAddressbookRedownload::ApplyEntry(int nMode, const CAddressTbData &entry)
{
    if (nMode == kModeDelete) {
        m_entries.erase(entry.m_llArNo);
        return;
    }
    const auto found = m_entries.find(entry.m_llArNo);
    if (found == m_entries.end()) {
        if (m_entries.size() >= kRedownloadMaxEntries) {
            m_bOverflowed = true;
            return;
        }
        m_entries.emplace(entry.m_llArNo, entry);
        return;
    }
    if (nMode == kModeModify) {
        const std::string strInsTime = found->second.m_strInsTime;
        found->second = entry;
        found->second.m_strInsTime = strInsTime;
    }
}

void CAddressbookRedownload::NoteMismatch()
{
    if (m_entries.size() != m_nEntriesAtMismatch || m_groups.size() != m_nGroupsAtMismatch) {
        m_nEntriesAtMismatch = m_entries.size();
        m_nGroupsAtMismatch = m_groups.size();
        m_nMismatchTurns = 0;
    }
    ++m_nMismatchTurns;
}
