#include "SessionGaps.h"

#include <algorithm>
#include <utility>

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
}

void CSessionGaps::OweMessages(int nSmsKind, int nCount)
{
    if (nCount <= 0)
        return;
    int &owed = m_owedMessages[nSmsKind];
    owed = std::max(owed, nCount);
    Note(SessionGap::SentMessages, false);
}

void CSessionGaps::MessagesRead(int nSmsKind, int nCount)
{
    const auto it = m_owedMessages.find(nSmsKind);
    if (it != m_owedMessages.end() && nCount >= it->second)
        m_owedMessages.erase(it);
    Note(SessionGap::SentMessages, m_owedMessages.empty());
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
