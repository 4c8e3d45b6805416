#include "SessionGaps.h"

#include "TellaneResult.h"

#include <algorithm>
#include <utility>

bool ReadAgainMayHelp(int nErrDetail)
{
    return nErrDetail != kTellaneErrBadReply && nErrDetail != kTellaneErrRejected;
}

void CSessionGaps::Note(SessionGap gap, bool bReadWhole)
{
    if (bReadWhole)
        m_bits &= ~static_cast<unsigned>(gap);
    else
        m_bits |= static_cast<unsigned>(gap);
}

void CSessionGaps::Clear()
{
    m_bits = 0;
    m_owedMessages.clear();
    m_owedCalls.clear();
}

namespace {
void Owe(std::map<int, int> &owed, int nKind, int nCount)
{
    int &n = owed[nKind];
    n = std::max(n, nCount);
}

// A read of nCount settles what was owed of the kind when it asked as many.
void Read(std::map<int, int> &owed, int nKind, int nCount)
{
    const auto it = owed.find(nKind);
    if (it != owed.end() && nCount >= it->second)
        owed.erase(it);
}
} // namespace

void CSessionGaps::OweMessages(int nSmsKind, int nCount)
{
    if (nCount <= 0)
        return;
    Owe(m_owedMessages, nSmsKind, nCount);
    Note(SessionGap::SentMessages, false);
}

void CSessionGaps::MessagesRead(int nSmsKind, int nCount)
{
    Read(m_owedMessages, nSmsKind, nCount);
    Note(SessionGap::SentMessages, m_owedMessages.empty());
}

void CSessionGaps::OweCalls(int nCallKind, int nCount)
{
    if (nCount <= 0)
        return;
    Owe(m_owedCalls, nCallKind, nCount);
    Note(SessionGap::MadeCalls, false);
}

void CSessionGaps::CallsRead(int nCallKind, int nCount)
{
    Read(m_owedCalls, nCallKind, nCount);
    Note(SessionGap::MadeCalls, m_owedCalls.empty());
}

std::string CSessionGaps::Describe() const
{
    static const std::pair<SessionGap, const char *> names[] = {
        {SessionGap::Lines, "lines"},
        {SessionGap::Rights, "rights"},
        {SessionGap::PersonalBook, "personal-book"},
        {SessionGap::CallHistoryAll, "call-history(all)"},
        {SessionGap::CallHistoryAbsent, "call-history(absent)"},
        {SessionGap::SmsHistoryAll, "sms-history(all)"},
        {SessionGap::SmsHistoryAbsent, "sms-history(absent)"},
        {SessionGap::CallMemos, "call-memos"},
        {SessionGap::SentMessages, "sent-messages"},
        {SessionGap::MadeCalls, "made-calls"},
        {SessionGap::CallsSinceAbruptEnd, "calls-since-abrupt-end"},
        {SessionGap::MessagesSinceAbruptEnd, "messages-since-abrupt-end"},
        {SessionGap::ReceivedMessages, "received-messages"},
        {SessionGap::DeletesCutShort, "cut-deletes"},
    };
    std::string text;
    for (const auto &[gap, name] : names) {
        if (!Has(gap))
            continue;
        if (!text.empty())
            text += ' ';
        text += name;
    }
    return text.empty() ? "none" : text;
}
