// A shared or company book that the service sends again as synchronisation
// events, gathered aside until the copy is whole. The stored book stays as it
// is meanwhile: the service gives no end marker, so a stream cut by an outage
// would otherwise leave a part of the book in place of the whole.
//
// The events of the book's kind are applied here with the rules of the
// stored tables (a modify of an absent row adds it, a delete of an absent one
// does nothing); the caller decides when the copy is whole and then replaces
// the stored book with it in one transaction.
#pragma once

#include "address_records.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// At most this many entries are gathered (twice the largest book a user may
// hold); a stream beyond it is not a copy the program can keep.
inline constexpr std::size_t kRedownloadMaxEntries = 100000;

class CAddressbookRedownload {
public:
    // Starts gathering a book (2 or 3), forgetting what an earlier attempt
    // gathered.
    void Begin(int nAgType);
    void End();
    bool Active() const { return m_nAgType != 0; }
    int Kind() const { return m_nAgType; }
    // Whether events of this book kind (as the event gives it) belong here.
    bool Takes(int nAgType) const;

    // nMode: 0 add, 1 modify, 2 delete.
    void ApplyGroup(int nMode, const CAddressGroupTbData &group);
    void ApplyEntry(int nMode, const CAddressTbData &entry);

    // The service's own count of its book, taken to check the copy against
    // (bCounted false: the count failed). Counting reads an answer as large
    // as the book, so the caller counts again only when the copy does not
    // match the last count and has changed since it was taken.
    void NoteServiceCount(bool bCounted, std::size_t nGroups, std::size_t nEntries);
    bool ServiceCounted() const { return m_bServiceCounted; }
    std::size_t ServiceGroupCount() const { return m_nServiceGroups; }
    std::size_t ServiceEntryCount() const { return m_nServiceEntries; }
    bool MatchesServiceCount() const
    {
        return m_bServiceCounted && m_nServiceGroups == m_groups.size() && m_nServiceEntries == m_entries.size();
    }
    // Whether an event has been applied to the copy since the last count.
    bool ChangedSinceCount() const { return m_nChanges != m_nChangesAtCount; }

    std::size_t GroupCount() const { return m_groups.size(); }
    std::size_t EntryCount() const { return m_entries.size(); }
    // More entries came than the limit allows; the rest were dropped.
    bool Overflowed() const { return m_bOverflowed; }
    const std::map<int64_t, CAddressGroupTbData> &Groups() const { return m_groups; }
    // The gathered entry of that number, if any.
    std::optional<CAddressTbData> Entry(int64_t llArNo) const;
    // The entry of the lowest number, taken out of the copy (which must not
    // be empty): the store lets each go once it is stored.
    CAddressTbData TakeFirstEntry();

    // The link to the service went down while the stream came: what is
    // gathered may lack events that will never arrive.
    void MarkLinkLost() { m_bLinkLost = m_nAgType != 0; }
    bool LinkLost() const { return m_bLinkLost; }

    // Quiet turns in a row whose gathered copy did not match the service's
    // count; reset whenever the copy grows.
    int MismatchTurns() const { return m_nMismatchTurns; }
    void NoteMismatch();
    // The number of requests made for this book since the user asked.
    int Requests() const { return m_nRequests; }
    void NoteRequest() { ++m_nRequests; }
    void ResetRequests() { m_nRequests = 0; }

private:
    int m_nAgType = 0;
    std::map<int64_t, CAddressGroupTbData> m_groups;
    // Each entry packed into one text of its fields: a whole book held as
    // records of their own took half again the room of its texts.
    std::map<int64_t, std::string> m_entries;
    bool m_bOverflowed = false;
    bool m_bLinkLost = false;
    int m_nMismatchTurns = 0;
    std::size_t m_nEntriesAtMismatch = 0;
    std::size_t m_nGroupsAtMismatch = 0;
    int m_nRequests = 0;
    // Events applied to the copy, and their number when the service's book
    // was last counted.
    std::size_t m_nChanges = 0;
    std::size_t m_nChangesAtCount = 0;
    bool m_bServiceCounted = false;
    std::size_t m_nServiceGroups = 0;
    std::size_t m_nServiceEntries = 0;
};
