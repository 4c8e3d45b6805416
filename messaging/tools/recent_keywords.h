// The conversation window's last ten search words and the switch that turns
// remembering them on or off, kept per user in the settings table: read
// when the drop-down is made, written when it goes.
#pragma once

#include <string>
#include <vector>

class CQDBManager;

inline constexpr char kRecentKeywordGroup[] = "SMSCHAT_RECENT_KEYWORD";
inline constexpr int kRecentKeywordMax = 10;
inline constexpr char kRecentKeywordSwitchText[] = "                                      검색내용 저장";

// The drop-down's list: rows of 19 pixels, the word column and the mark
// column beside it, 333 pixels wide in all.
inline constexpr int kRecentKeywordListWidth = 333;
inline constexpr int kRecentKeywordRowHeight = 19;
inline constexpr int kRecentKeywordTextWidth = 290;
inline constexpr int kRecentKeywordMarkWidth = 40;

// The list's cell under a point of it: row -1 below the rows, column -1
// right of the two columns.
struct RecentKeywordCell {
    int nRow = -1;
    int nColumn = -1;
};
RecentKeywordCell RecentKeywordCellAt(int x, int y, int nRows);

class CRecentKeywords {
public:
    CRecentKeywords(CQDBManager &db, std::string strUserID) : m_db(db), m_strUserID(std::move(strUserID)) {}

    // A user who never touched the switch has no words and remembering on.
    void Load();
    // Stores the switch and, while it is on, the words; all at once or not
    // at all. False when the settings could not be written.
    bool Save();

    // Newest first; a word equal to a kept one in any letter case replaces it.
    // Collected whatever the switch says.
    void Add(const std::string &strWord);
    // The first kept word equal to it in any letter case goes.
    void Remove(const std::string &strWord);
    void ToggleSave() { m_bSaveStat = !m_bSaveStat; }

    const std::vector<std::string> &Words() const { return m_words; }
    bool SaveStat() const { return m_bSaveStat; }

    // The drop-down's rows, switch row first: (text, mark).
    std::vector<std::pair<std::string, std::string>> Rows() const;
    // The drop-down's list height: one 19-pixel row per word and the switch
    // while remembering is on, the switch row alone (20) while it is off.
    int ListHeight() const;

private:
    CQDBManager &m_db;
    std::string m_strUserID;
    std::vector<std::string> m_words;
    bool m_bSaveStat = true;
};
