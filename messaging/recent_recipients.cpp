/*
 * Keeps a user's recent numbers as one text in the settings table. Add and Remove each load the
 * whole list, change it in memory and store it again; the free functions do the parsing, merging
 * and formatting without the database.
 */
#include "recent_recipients.h"

#include "CQDBManager.h"

#include <algorithm>
#include <deque>

namespace {

std::string Trim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::vector<std::string> ParseRecentRecipients(const std::string &stored)
{
    std::vector<std::string> numbers;
    size_t start = 0;
    // The <= lets the part after the last separator be looked at; for "a;b;" that part is empty
    // and is dropped. A missing separator gives the text's end, which ends the loop.
    while (start <= stored.size()) {
        const size_t end = std::min(stored.find(';', start), stored.size());
        std::string part = Trim(stored.substr(start, end - start));
        if (!part.empty())
            numbers.push_back(std::move(part));
        start = end + 1;
    }
    return numbers;
}

std::vector<std::string> MergeRecentRecipients(const std::vector<std::string> &stored,
                                               const std::vector<std::string> &sent)
{
    std::vector<std::string> combined = stored;
    combined.insert(combined.end(), sent.begin(), sent.end());
    std::deque<std::string> result;
    // Walking from the newest end keeps a number's latest use. Stored A B C D E with B F sent
    // gives C D E B F: B moves up and A falls out.
    for (auto it = combined.rbegin(); it != combined.rend() && result.size() < kSmsReuseMax; ++it)
        if (std::find(result.begin(), result.end(), *it) == result.end())
            result.push_front(*it);
    return {result.begin(), result.end()};
}

std::string FormatRecentRecipients(const std::vector<std::string> &numbers)
{
    std::string text;
    for (const auto &number : numbers)
        text += number + ";";
    return text;
}

std::vector<std::string> CRecentRecipients::Load() const
{
    std::string stored;
    m_db.SysConfig_Get(m_db.GetUserID(), kSmsReuseGroup, kSmsReuseName, stored);
    return ParseRecentRecipients(stored);
}

void CRecentRecipients::Add(const std::vector<std::string> &sent)
{
    Store(MergeRecentRecipients(Load(), sent));
}

void CRecentRecipients::Remove(const std::string &strNumber)
{
    std::vector<std::string> numbers = Load();
    // The comparison is exact, so the number must be passed as Load returns it.
    numbers.erase(std::remove(numbers.begin(), numbers.end(), strNumber), numbers.end());
    Store(numbers);
}

void CRecentRecipients::Store(const std::vector<std::string> &numbers)
{
    m_db.SysConfig_Set(m_db.GetUserID(), kSmsReuseGroup, kSmsReuseName, FormatRecentRecipients(numbers));
}
