/*
 * Gathers the changes of one book in memory while that book is downloaded again. Begin picks the
 * book, Takes tells whether a change belongs to it, and ApplyGroup and ApplyEntry fold each change
 * into maps keyed by record number. Entries are kept packed, one string each, and are unpacked
 * when read, modified or taken out. The service's own counts and the mismatches against them are
 * noted beside the maps, and End drops everything.
 */
#include "AddressbookRedownload.h"

#include "AddressbookRecords.h"

#include <cstring>
#include <type_traits>

namespace {
constexpr int kModeAdd = 0;
constexpr int kModeModify = 1;
constexpr int kModeDelete = 2;

// The record's texts, each after its length, and its numbers.
template <class Record, class Text, class Number> void EachField(Record &e, Text text, Number number)
{
    // This order is the packed layout. Pack and Unpack both walk through here, so they stay in
    // step, and a field missing from the list would be lost in the round trip.
    for (auto *field : {&e.m_strUserID,    &e.m_strArName,   &e.m_strMobilePhone, &e.m_strOfficePhone,
                        &e.m_strHomePhone, &e.m_strFaxPhone, &e.m_strCompany,     &e.m_strTeam,
                        &e.m_strTitle,     &e.m_strBusiness, &e.m_strZipCode,     &e.m_strAddress,
                        &e.m_strEMail,     &e.m_strMemo,     &e.m_strBirthday,    &e.m_strRelatedName,
                        &e.m_strHowKnow,   &e.m_strRecommender, &e.m_strFavority, &e.m_strInsTime,
                        &e.m_strModTime})
        text(*field);
    // All five go through 64-bit copies, so the int fields and the record numbers take the same 8
    // bytes.
    int64_t numbers[] = {e.m_nAgType, e.m_llAgNo, e.m_llArNo, e.m_nBirthdayType, e.m_nPhonePriority};
    for (int64_t &n : numbers)
        number(n);
    // Unpack's callback has filled the copies, so they go back into the record. Pack passes a
    // const record, for which this part is not compiled.
    if constexpr (!std::is_const_v<Record>) {
        e.m_nAgType = static_cast<int>(numbers[0]);
        e.m_llAgNo = numbers[1];
        e.m_llArNo = numbers[2];
        e.m_nBirthdayType = static_cast<int>(numbers[3]);
        e.m_nPhonePriority = static_cast<int>(numbers[4]);
    }
}

std::string Pack(const CAddressTbData &e)
{
    // The first walk only measures, so the string is allocated once: 21 lengths of 4 bytes and 5
    // numbers of 8 make 124 bytes, plus the texts.
    std::size_t nBytes = 0;
    EachField(
        e, [&](const std::string &t) { nBytes += sizeof(uint32_t) + t.size(); },
        [&](int64_t) { nBytes += sizeof(int64_t); });
    std::string packed;
    packed.reserve(nBytes);
    const auto put = [&](const void *p, std::size_t n) { packed.append(static_cast<const char *>(p), n); };
    EachField(
        e,
        [&](const std::string &t) {
            const auto n = static_cast<uint32_t>(t.size());
            put(&n, sizeof n);
            put(t.data(), t.size());
        },
        [&](int64_t n) { put(&n, sizeof n); });
    return packed;
}

// Takes only strings made by Pack in this process: the lengths are trusted as read and the numbers
// are in the machine's own byte order.
CAddressTbData Unpack(const std::string &packed)
{
    CAddressTbData e;
    std::size_t at = 0;
    const auto get = [&](void *p, std::size_t n) {
        // Copied bytewise because a number after a text may start at an unaligned offset.
        std::memcpy(p, packed.data() + at, n);
        at += n;
    };
    EachField(
        e,
        [&](std::string &t) {
            uint32_t n = 0;
            get(&n, sizeof n);
            t.assign(packed, at, n);
            at += n;
        },
        [&](int64_t &n) { get(&n, sizeof n); });
    return e;
}
} // namespace

void CAddressbookRedownload::Begin(int nAgType)
{
    // The request count survives a restart of the download; only End clears it.
    const int nRequests = m_nRequests;
    *this = CAddressbookRedownload{};
    m_nAgType = nAgType;
    m_nRequests = nRequests;
}

void CAddressbookRedownload::End() { *this = CAddressbookRedownload{}; }

bool CAddressbookRedownload::Takes(int nAgType) const
{
    // Kind 0 means no download is running. Only the argument is mapped, so Begin needs the local
    // kind: after Begin(1), both 1 and 6 are taken.
    return m_nAgType != 0 && LocalBookKind(nAgType) == m_nAgType;
}

void CAddressbookRedownload::ApplyGroup(int nMode, const CAddressGroupTbData &group)
{
    // Counts each change received, even one that leaves the map as it was.
    ++m_nChanges;
    if (nMode == kModeDelete) {
        m_groups.erase(group.m_llAgNo);
        return;
    }
    const auto found = m_groups.find(group.m_llAgNo);
    if (found == m_groups.end()) {
        // A modify of an unknown group stores it as an add would.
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
    ++m_nChanges;
    if (nMode == kModeDelete) {
        m_entries.erase(entry.m_llArNo);
        return;
    }
    const auto found = m_entries.find(entry.m_llArNo);
    if (found == m_entries.end()) {
        // The limit holds back new entries only; one already stored can still be modified or
        // deleted when the map is full.
        if (m_entries.size() >= kRedownloadMaxEntries) {
            m_bOverflowed = true;
            return;
        }
        m_entries.emplace(entry.m_llArNo, Pack(entry));
        return;
    }
    if (nMode == kModeModify) {
        CAddressTbData changed = entry;
        // A modify replaces the whole record but keeps the time the entry was first stored with.
        changed.m_strInsTime = Unpack(found->second).m_strInsTime;
        found->second = Pack(changed);
    }
}

std::optional<CAddressTbData> CAddressbookRedownload::Entry(int64_t llArNo) const
{
    const auto found = m_entries.find(llArNo);
    if (found == m_entries.end())
        return std::nullopt;
    return Unpack(found->second);
}

CAddressTbData CAddressbookRedownload::TakeFirstEntry()
{
    // The map must not be empty. The entry leaves the map as it is returned, so a caller that
    // drains it frees memory as it goes.
    return Unpack(m_entries.extract(m_entries.begin()).mapped());
}

void CAddressbookRedownload::NoteServiceCount(bool bCounted, std::size_t nGroups, std::size_t nEntries)
{
    m_bServiceCounted = bCounted;
    m_nServiceGroups = nGroups;
    m_nServiceEntries = nEntries;
    // Remembering the change count lets a later comparison tell whether changes arrived after the
    // service was counted.
    m_nChangesAtCount = m_nChanges;
}

void CAddressbookRedownload::NoteMismatch()
{
    // Turns are counted only while both sizes stand still. Three calls with equal sizes give 1, 2,
    // 3; when a size then changes, the next call starts again at 1.
    if (m_entries.size() != m_nEntriesAtMismatch || m_groups.size() != m_nGroupsAtMismatch) {
        m_nEntriesAtMismatch = m_entries.size();
        m_nGroupsAtMismatch = m_groups.size();
        m_nMismatchTurns = 0;
    }
    ++m_nMismatchTurns;
}
