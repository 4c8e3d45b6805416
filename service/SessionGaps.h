// What the session could not read from the service, so that it is read again
// once the link is back. The login's loading notes each of its reads here; a
// read that failed leaves its gap until a later read of the same thing is
// whole. Sent messages and made calls whose fetch failed are owed per kind,
// with the largest count asked for. The histories a run that did not end in
// order may have lost are gaps too (HistoryHeal.h), and so are the deletions
// it left half done.
#pragma once

#include <map>
#include <string>

// Whether reading again may bring what a failed request to the service did
// not: not when the service's answer could not be used (longer than the
// control takes, or not of the answer's form) or the control would not send
// the request; asked again, it would come out the same.
bool ReadAgainMayHelp(int nErrDetail);

enum class SessionGap : unsigned {
    Lines = 1u << 0,
    Rights = 1u << 1,
    PersonalBook = 1u << 2,
    CallHistoryAll = 1u << 3,
    CallHistoryAbsent = 1u << 4,
    SmsHistoryAll = 1u << 5,
    SmsHistoryAbsent = 1u << 6,
    CallMemos = 1u << 7,
    SentMessages = 1u << 8,
    MadeCalls = 1u << 9,
    CallsSinceAbruptEnd = 1u << 10,
    MessagesSinceAbruptEnd = 1u << 11,
    // Received messages announced but not stored (OwedReceivedMessages.h).
    ReceivedMessages = 1u << 12,
    // Calls and messages an earlier run's deletion took from the service
    // but not from here (deletes_under_way.h).
    DeletesCutShort = 1u << 13,
};

class CSessionGaps {
public:
    // Opens the gap when the read failed, closes it when it was whole.
    void Note(SessionGap gap, bool bReadWhole);
    bool Has(SessionGap gap) const { return (m_bits & static_cast<unsigned>(gap)) != 0; }
    bool Empty() const { return m_bits == 0; }
    unsigned Bits() const { return m_bits; }
    // Forgets every gap (a logout: the next login's loading reads it all).
    void Clear();

    // A fetch of the latest nCount messages of a kind failed.
    void OweMessages(int nSmsKind, int nCount);
    // A fetch of a kind succeeded: it owes nothing any more if it asked at
    // least as many as were owed.
    void MessagesRead(int nSmsKind, int nCount);
    const std::map<int, int> &OwedMessages() const { return m_owedMessages; }
    // The same for the latest calls of a kind (a call just made).
    void OweCalls(int nCallKind, int nCount);
    void CallsRead(int nCallKind, int nCount);
    const std::map<int, int> &OwedCalls() const { return m_owedCalls; }

    // "lines rights call-history(all)" for the log.
    std::string Describe() const;

private:
    unsigned m_bits = 0;
    std::map<int, int> m_owedMessages;
    std::map<int, int> m_owedCalls;
};
