#include "UnusableAnswerTries.h"

#include "CQDBManager.h"
#include "ServiceNumbers.h"

#include <algorithm>

std::map<int64_t, int> ParseUnusableAnswerTries(std::string_view row)
{
    std::map<int64_t, int> tries;
    while (!row.empty() && tries.size() < kMaxUnusableAnswerRecords) {
        const size_t space = row.find(' ');
        const std::string_view piece = row.substr(0, space);
        row = space == std::string_view::npos ? std::string_view() : row.substr(space + 1);
        const size_t colon = piece.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon > 19 || piece.size() - colon - 1 != 1)
            continue;
        const std::optional<int64_t> no = ParseDecimalInt64(piece.substr(0, colon));
        const char count = piece[colon + 1];
        if (no && *no > 0 && count >= '1' && count <= '9')
            tries[*no] = std::min(count - '0', kUnusableAnswerLogins);
    }
    return tries;
}

std::string FormatUnusableAnswerTries(const std::map<int64_t, int> &tries)
{
    std::string row;
    for (const auto &[no, count] : tries) {
        if (!row.empty())
            row += ' ';
        row += std::to_string(no) + ':' + std::to_string(count);
    }
    return row;
}

std::map<int64_t, int> CUnusableAnswerTries::Load(CQDBManager &db) const
{
    std::string row;
    if (db.SysConfig_Get(db.GetUserID(), m_group, m_name, row) != DBRET_OK)
        return {};
    return ParseUnusableAnswerTries(row);
}

void CUnusableAnswerTries::Store(CQDBManager &db, const std::map<int64_t, int> &tries)
{
    if (tries.empty())
        db.SysConfig_Del(db.GetUserID(), m_group, m_name);
    else
        db.SysConfig_Set(db.GetUserID(), m_group, m_name, FormatUnusableAnswerTries(tries));
}

bool CUnusableAnswerTries::MayAsk(CQDBManager &db, int64_t llNo) const
{
    if (m_askedThisSession.count(llNo) != 0)
        return false;
    const std::map<int64_t, int> tries = Load(db);
    const auto it = tries.find(llNo);
    return it == tries.end() || it->second < kUnusableAnswerLogins;
}

UnusableAnswer CUnusableAnswerTries::Count(CQDBManager &db, int64_t llNo)
{
    std::map<int64_t, int> tries = Load(db);
    int &count = tries[llNo];
    if (m_askedThisSession.insert(llNo).second)
        count = std::min(count + 1, kUnusableAnswerLogins);
    const UnusableAnswer answer =
        count >= kUnusableAnswerLogins ? UnusableAnswer::Left : UnusableAnswer::AskedAgainNextLogin;
    // The numbers grow with time: a full row gives up its oldest.
    while (tries.size() > kMaxUnusableAnswerRecords)
        tries.erase(tries.begin());
    Store(db, tries);
    return answer;
}

void CUnusableAnswerTries::Settled(CQDBManager &db, int64_t llNo)
{
    m_askedThisSession.erase(llNo);
    std::map<int64_t, int> tries = Load(db);
    if (tries.erase(llNo) != 0)
        Store(db, tries);
}

void CUnusableAnswerTries::KeepOnly(CQDBManager &db, const std::vector<int64_t> &owed)
{
    std::map<int64_t, int> tries = Load(db);
    const size_t before = tries.size();
    std::erase_if(tries, [&](const auto &entry) {
        return std::find(owed.begin(), owed.end(), entry.first) == owed.end();
    });
    if (tries.size() != before)
        Store(db, tries);
}

bool CUnusableAnswerTries::OwedLater(CQDBManager &db) const
{
    const std::map<int64_t, int> tries = Load(db);
    return std::any_of(tries.begin(), tries.end(),
                       [](const auto &entry) { return entry.second < kUnusableAnswerLogins; });
}
