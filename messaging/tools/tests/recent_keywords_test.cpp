// The conversation's recent search words: order, case, the limit of ten,
// the switch, and what the settings table holds across runs.
#include "recent_keywords.h"

#include "db_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr char kUser[] = "demo01";

class RecentKeywordsTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, kUser);
    }
    // Returns "(none)" when the read does not succeed, so a missing entry can be told from one
    // stored as an empty string.
    std::string Setting(const std::string &name)
    {
        std::string value;
        if (m_db.SysConfig_Get(kUser, kRecentKeywordGroup, name, value) != DBRET_OK)
            return "(none)";
        return value;
    }
    // Opened in SetUp and shared by the keyword objects of one test, so a second object loading
    // from it plays the part of the next run.
    CQDBManager m_db;
};

} // namespace

TEST_F(RecentKeywordsTest, AddOrdersNewestFirstIgnoringCaseAndKeepsTen)
{
    CRecentKeywords words(m_db, kUser);
    words.Load();
    // With nothing stored yet, saving counts as switched on.
    EXPECT_TRUE(words.SaveStat());
    for (int i = 0; i < 10; ++i)
        words.Add("w" + std::to_string(i));
    words.Add("W3"); // same word, other case: one entry, as searched last, first
    ASSERT_EQ(words.Words().size(), 10u);
    EXPECT_EQ(words.Words()[0], "W3");
    EXPECT_EQ(words.Words()[1], "w9");
    // W3 took the place of w3 instead of adding an entry, so the count stayed at ten and w0 was
    // not pushed out.
    EXPECT_EQ(words.Words().back(), "w0");
    words.Add("eleventh"); // the oldest goes
    ASSERT_EQ(words.Words().size(), 10u);
    EXPECT_EQ(words.Words()[0], "eleventh");
    EXPECT_EQ(words.Words().back(), "w1");
    words.Remove("ELEVENTH");
    EXPECT_EQ(words.Words()[0], "W3");
    // Removal ignores case too and leaves nine words; the switch takes row 0, which makes ten rows
    // and moves word i to row i + 1.
    EXPECT_EQ(words.Rows().size(), 10u);
    EXPECT_EQ(words.Rows()[0].second, "끄기");
    EXPECT_EQ(words.Rows()[1], (std::pair<std::string, std::string>("W3", "Ⅹ")));
    EXPECT_EQ(words.ListHeight(), 10 * 19);
}

TEST_F(RecentKeywordsTest, FirstSaveWritesSwitchAndWordsWhichTheNextRunReads)
{
    EXPECT_EQ(Setting("SaveStat"), "(none)");
    {
        // This object lives only in the inner block, so the later one can get the words from
        // nowhere but the table.
        CRecentKeywords words(m_db, kUser);
        words.Load();
        words.Add("홍길동");
        words.Add("010");
        ASSERT_TRUE(words.Save());
    }
    EXPECT_EQ(Setting("SaveStat"), "1");
    EXPECT_EQ(Setting("KeywordCount"), "2");
    // Entries are numbered from the newest word, so Keyword0 is the one added last and loading in
    // number order restores the list.
    EXPECT_EQ(Setting("Keyword0"), "010");
    EXPECT_EQ(Setting("Keyword1"), "홍길동");
    CRecentKeywords again(m_db, kUser);
    again.Load();
    EXPECT_EQ(again.Words(), (std::vector<std::string>{"010", "홍길동"}));
}

TEST_F(RecentKeywordsTest, SwitchedOffShowsOnlyTheSwitchAndForgetsTheWordsAtSave)
{
    CRecentKeywords words(m_db, kUser);
    words.Load();
    words.Add("a");
    words.Add("b");
    ASSERT_TRUE(words.Save());
    words.ToggleSave();
    words.Add("c"); // still collected while off
    // Switched off, the list is 20 pixels high, not the 19 of a single row.
    EXPECT_EQ(words.ListHeight(), 20);
    EXPECT_EQ(words.Rows()[0].second, "켜기");
    words.ToggleSave();
    // Switching off hides the words but keeps them in memory: a, b and the c added meanwhile are
    // all back.
    EXPECT_EQ(words.Words().size(), 3u);
    words.ToggleSave();
    ASSERT_TRUE(words.Save());
    // Off is stored as "-1", distinct from a missing entry, which loads as on. Only this save
    // removes the count and the words stored earlier.
    EXPECT_EQ(Setting("SaveStat"), "-1");
    EXPECT_EQ(Setting("KeywordCount"), "(none)");
    EXPECT_EQ(Setting("Keyword0"), "(none)");
    CRecentKeywords again(m_db, kUser);
    again.Load();
    EXPECT_FALSE(again.SaveStat());
    EXPECT_TRUE(again.Words().empty());
}

// A point of the drop-down's list names the row of 19 pixels under it and
// the word column (290 pixels) or the mark column (40) beside it.
TEST(RecentKeywordCells, APointNamesItsRowAndColumn)
{
    struct Case {
        int x, y, rows;
        // Row is y / 19 while below the row count: 11 * 19 - 1 = 208 gives row 10, the last of 11.
        // A point right of both columns keeps its row and a point below the rows keeps its column,
        // but a negative x loses both.
        int row, column;
    } cases[] = {
        {0, 0, 1, 0, 0},    {289, 18, 1, 0, 0},  {290, 0, 1, 0, 1},   {329, 18, 1, 0, 1},  {330, 5, 1, 0, -1},
        {10, 19, 2, 1, 0},  {300, 37, 2, 1, 1},  {300, 38, 2, -1, 1}, {300, 19, 1, -1, 1}, {-1, 5, 3, -1, -1},
        {5, 11 * 19 - 1, 11, 10, 0},
    };
    for (const Case &c : cases) {
        const RecentKeywordCell cell = RecentKeywordCellAt(c.x, c.y, c.rows);
        EXPECT_EQ(cell.nRow, c.row) << c.x << "," << c.y;
        EXPECT_EQ(cell.nColumn, c.column) << c.x << "," << c.y;
    }
}
