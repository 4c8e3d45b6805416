/*
 * Keeps a short list of search words in memory, newest first, and moves it to and from the user's
 * settings. Load replaces the list and Save rewrites the stored one; changes in between touch
 * memory only. Rows and ListHeight describe the list for drawing, and RecentKeywordCellAt maps a
 * point back to a row and column.
 */
#include "recent_keywords.h"

#include "CQDBManager.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualNoCase(const std::string &a, const std::string &b)
{
    // The size test comes first because std::equal reads as many bytes from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string KeywordName(int n)
{
    return "Keyword" + std::to_string(n);
}

} // namespace

void CRecentKeywords::Load()
{
    m_words.clear();
    m_bSaveStat = true;
    int nSaveStat = 0;
    if (m_db.SysConfig_GetInt(m_strUserID, kRecentKeywordGroup, "SaveStat", &nSaveStat) != DBRET_OK)
        return;
    // The switch is stored as 1 or -1; when it is off, stored words are not read.
    if (nSaveStat < 0) {
        m_bSaveStat = false;
        return;
    }
    int nCount = 0;
    if (m_db.SysConfig_GetInt(m_strUserID, kRecentKeywordGroup, "KeywordCount", &nCount) != DBRET_OK)
        return;
    // Bounds a stored count to 0..10 before it drives the loop.
    nCount = std::clamp(nCount, 0, kRecentKeywordMax);
    for (int i = 0; i < nCount; ++i) {
        std::string word;
        // Missing or empty entries are skipped, so fewer words than the count may be loaded.
        if (m_db.SysConfig_Get(m_strUserID, kRecentKeywordGroup, KeywordName(i), word) == DBRET_OK && !word.empty())
            m_words.push_back(word);
    }
}

bool CRecentKeywords::Save()
{
    CDbTransaction transaction(m_db, "CSmsChatSearchListDlg::SaveKeywords()");
    // All ten names are deleted first, so a list that shrank from five words to three leaves no
    // old entries behind. Only an SQL error counts as failure here. Once bOk is false, the
    // remaining steps are skipped and nothing is committed.
    bool bOk = m_db.SysConfig_Del(m_strUserID, kRecentKeywordGroup, "KeywordCount") != DBRET_SQL_ERROR;
    for (int i = 0; i < kRecentKeywordMax; ++i)
        bOk = bOk && m_db.SysConfig_Del(m_strUserID, kRecentKeywordGroup, KeywordName(i)) != DBRET_SQL_ERROR;
    bOk = bOk && m_db.SysConfig_SetInt(m_strUserID, kRecentKeywordGroup, "SaveStat", m_bSaveStat ? 1 : -1) == DBRET_OK;
    // With the switch off the deletions above stand, so saving also erases the stored words,
    // though those in memory remain.
    if (m_bSaveStat) {
        bOk = bOk && m_db.SysConfig_SetInt(m_strUserID, kRecentKeywordGroup, "KeywordCount",
                                           static_cast<int>(m_words.size())) == DBRET_OK;
        for (size_t i = 0; i < m_words.size(); ++i)
            bOk = bOk && m_db.SysConfig_Set(m_strUserID, kRecentKeywordGroup, KeywordName(static_cast<int>(i)),
                                            m_words[i]) == DBRET_OK;
    }
    return bOk && transaction.Commit();
}

void CRecentKeywords::Add(const std::string &strWord)
{
    Remove(strWord);
    // Remove has already taken out a repeated word, so the oldest is dropped only when ten others
    // remain: cut to nine, then the new one goes in front.
    if (static_cast<int>(m_words.size()) >= kRecentKeywordMax)
        m_words.resize(kRecentKeywordMax - 1);
    m_words.insert(m_words.begin(), strWord);
}

void CRecentKeywords::Remove(const std::string &strWord)
{
    const auto it = std::find_if(m_words.begin(), m_words.end(),
                                 [&](const std::string &kept) { return EqualNoCase(kept, strWord); });
    if (it != m_words.end())
        m_words.erase(it);
}

std::vector<std::pair<std::string, std::string>> CRecentKeywords::Rows() const
{
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back(kRecentKeywordSwitchText, m_bSaveStat ? "끄기" : "켜기");
    for (const std::string &word : m_words)
        rows.emplace_back(word, "Ⅹ");
    return rows;
}

int CRecentKeywords::ListHeight() const
{
    // Three words give (3 + 1) * 19 = 76. With the switch off, Rows still returns the words and
    // only this height leaves them out.
    return m_bSaveStat ? (static_cast<int>(m_words.size()) + 1) * kRecentKeywordRowHeight : 20;
}

RecentKeywordCell RecentKeywordCellAt(int x, int y, int nRows)
{
    RecentKeywordCell cell;
    // Needed because integer division rounds towards zero: y = -5 would otherwise land in row 0.
    if (x < 0 || y < 0)
        return cell;
    if (y / kRecentKeywordRowHeight < nRows)
        cell.nRow = y / kRecentKeywordRowHeight;
    // x = 289 is the word column, 290 to 329 the mark column, and from 330 on the column stays -1.
    if (x < kRecentKeywordTextWidth)
        cell.nColumn = 0;
    else if (x < kRecentKeywordTextWidth + kRecentKeywordMarkWidth)
        cell.nColumn = 1;
    return cell;
}
