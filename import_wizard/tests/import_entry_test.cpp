// The preparation of the work database, the new numbers and the wizard loop.
#include "import_fixture.h"

#include "QExDBManager.h"
#include "import_text.h"
#include "import_wizard_loop.h"

#include <string>
#include <vector>

namespace {

// Exercises the import at three levels. The fixture tests fill the main database, run the
// preparation and read the work database back through a separate connection, so they see only what
// was committed. The wizard loop is tested with scripted steps and no database, and the text
// helpers by plain calls. Rows a test adds to the work tables last only until the next successful
// preparation, which empties them.
class ImportEntryTest : public ImportFixture {};

TEST_F(ImportEntryTest, PreparationCopiesTheUsersGroupsWithTheirPaths)
{
    AddMainGroup(1, 10, 0, "가족");
    AddMainGroup(1, 11, 10, "O'Neil");
    AddMainGroup(2, 20, 0, "팀");
    AddMainGroup(2, 21, 99, "고아");   // its parent is missing
    AddMainGroup(1, 30, 31, "고리A");  // parents that loop
    AddMainGroup(1, 31, 30, "고리B");
    Exec(session.strMainDBPath, "INSERT INTO AddressGroup (szUserID, nAgType, nAgNo, nAgParentNo, szAgName) "
                                "VALUES ('someone', 1, 50, 0, 'other')");
    // What an earlier import of another user left is emptied too.
    Exec(session.strImportDBPath, "INSERT INTO Address (szUserID, nAgType, nArNo) VALUES ('other', 1, -1)");

    ASSERT_TRUE(PrepareWorkDatabase(session, ui));

    // Parent numbers are copied as they stand, even the missing 99 and the looping pair, while the
    // group of 'someone' is left out.
    EXPECT_EQ(Work("SELECT nAgType, nAgNo, nAgParentNo, szAgName, nNewAgFlag, nAddFlag FROM AddressGroup "
                   "ORDER BY nAgType, nAgNo"),
              (std::vector<std::string>{"1|10|0|가족|0|0", "1|11|10|O'Neil|0|0", "1|30|31|고리A|0|0",
                                        "1|31|30|고리B|0|0", "2|20|0|팀|0|0", "2|21|99|고아|0|0"}));
    // Group 0 is the root of a book and exists only in the path table. A path follows the parents
    // upwards and ends at a missing parent or at a group already visited: 30 leads to 31, which
    // would lead back to 30, so 30 gets /고리B/고리A.
    EXPECT_EQ(Work("SELECT szUserID, nAgType, nAgNo, szAgPath FROM AddressGroupPath ORDER BY nAgType, nAgNo"),
              (std::vector<std::string>{"kim'o|1|0|/", "kim'o|1|10|/가족", "kim'o|1|11|/가족/O'Neil",
                                        "kim'o|1|30|/고리B/고리A", "kim'o|1|31|/고리A/고리B", "kim'o|2|0|/",
                                        "kim'o|2|20|/팀", "kim'o|2|21|/고아"}));
    EXPECT_TRUE(Work("SELECT * FROM Address").empty());
    EXPECT_TRUE(ui.informs.empty());
}

TEST_F(ImportEntryTest, PreparationIndexesThePathsByGroupAndKeepsTheTables)
{
    // Indexes are listed in sqlite_master too, so the type filter keeps them out of the
    // comparison. The sql column would reveal a table that was recreated with another definition.
    const std::string tables = "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name";
    const std::vector<std::string> before = Work(tables);
    // The second pass meets the indexes that the first one left, so the preparation has to cope
    // with a database it has already handled.
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(PrepareWorkDatabase(session, ui)) << pass;
    EXPECT_EQ(Work(tables), before);
    EXPECT_EQ(Work("SELECT name FROM pragma_index_info('user_index_AddressGroupPath_2')"),
              (std::vector<std::string>{"szUserID", "nAgType", "nAgNo"}));
    EXPECT_EQ(Work("SELECT name FROM pragma_index_info('user_index_Address_2')"), (std::vector<std::string>{"nDupFlag"}));
    // A value of 1 means the index has a WHERE clause and covers only the rows that match it.
    EXPECT_EQ(Work("SELECT partial FROM pragma_index_list('Address') WHERE name = 'user_index_Address_2'"),
              (std::vector<std::string>{"1"}));
    EXPECT_TRUE(ui.informs.empty());
}

TEST_F(ImportEntryTest, UserWithoutGroupsGetsTheTwoRootsOnly)
{
    ASSERT_TRUE(PrepareWorkDatabase(session, ui));
    EXPECT_TRUE(Work("SELECT * FROM AddressGroup").empty());
    EXPECT_EQ(Work("SELECT nAgType, nAgNo, szAgPath FROM AddressGroupPath ORDER BY nAgType"),
              (std::vector<std::string>{"1|0|/", "2|0|/"}));
}

TEST_F(ImportEntryTest, FailedEmptyingRollsBackAndReportsOnlyACode)
{
    AddMainGroup(1, 10, 0, "가족");
    // This successful run puts group 10 into the work database, where the checks after the failed
    // run expect to find it.
    ASSERT_TRUE(PrepareWorkDatabase(session, ui));
    // The third table is gone: the first two deletes must not stand alone.
    Exec(session.strImportDBPath, "DROP TABLE AddressGroupPath");
    Exec(session.strImportDBPath, "INSERT INTO Address (szUserID, nAgType, nArNo) VALUES ('kim''o', 1, -1)");

    EXPECT_FALSE(PrepareWorkDatabase(session, ui));
    // Group 10 and entry -1 are both still there, so whatever was deleted before the error has
    // been restored.
    EXPECT_EQ(Work("SELECT nAgNo FROM AddressGroup"), std::vector<std::string>{"10"});
    EXPECT_EQ(Work("SELECT nArNo FROM Address"), std::vector<std::string>{"-1"});
    ASSERT_EQ(ui.informs.size(), 1u);
    // Code 1 is SQLite's general SQL error, raised here by the missing table. The text holds
    // neither the statement nor the user's data.
    EXPECT_EQ(ui.informs[0], "QExDBManager::ExecQuery() eNo=1");
}

TEST_F(ImportEntryTest, NewNumbersCountDownFromMinusOne)
{
    ASSERT_TRUE(PrepareWorkDatabase(session, ui));
    QExDBManager db;
    ASSERT_TRUE(db.OpenDB(session.strImportDBPath, session.strUserID));
    int64_t no = 0;
    // A new number is one below the lowest stored, so each group must be inserted before the next
    // number is asked for: with -1 stored the answer is -2.
    for (int64_t expected : {-1, -2, -3}) {
        ASSERT_EQ(db.AddressGroup_GetNewAgNo(&no), 0);
        EXPECT_EQ(no, expected);
        CAddressGroupTbData g;
        g.m_nAgType = 1;
        g.m_llAgNo = no;
        ASSERT_TRUE(db.AddressGroup_Insert(g));
    }
    // Entries count apart from groups, and positive numbers do not count.
    Exec(session.strImportDBPath, "INSERT INTO Address (szUserID, nAgType, nArNo) VALUES ('kim''o', 1, 500)");
    // The groups have reached -3 by now and the only entry is 500, yet the first entry number is
    // -1.
    ASSERT_EQ(db.Address_GetNewArNo(&no), 0);
    EXPECT_EQ(no, -1);
    Exec(session.strImportDBPath, "INSERT INTO Address (szUserID, nAgType, nArNo) VALUES ('kim''o', 2, -7)");
    // The lowest number is taken across the books: -7 is in book 2 and 500 in book 1, which gives
    // -8.
    ASSERT_EQ(db.Address_GetNewArNo(&no), 0);
    EXPECT_EQ(no, -8);
}

TEST_F(ImportEntryTest, AWorkDatabaseThatCannotBeOpenedEndsWithZero)
{
    // Each step counts its call and returns kStepNext, so a loop that started in spite of the
    // failed open would show in calls.
    struct NoSteps : IWizardSteps {
        int RunStep1() override { ++calls; return kStepNext; }
        int RunStep2(int *) override { ++calls; return kStepNext; }
        int RunStep3() override { ++calls; return kStepNext; }
        int RunStep4() override { ++calls; return kStepNext; }
        int calls = 0;
    } steps;
    for (const char *which : {"main", "work"}) {
        // Each round changes a fresh copy of the session, so one path is broken while the other
        // stays valid.
        ImportSession broken = session;
        (std::string(which) == "main" ? broken.strMainDBPath : broken.strImportDBPath) += ".missing";
        EXPECT_EQ(RunImport(broken, ui, steps), 0) << which;
    }
    EXPECT_EQ(steps.calls, 0);
    // SQLite's default open creates a missing file, so this checks that the failed attempt left no
    // empty database behind.
    EXPECT_FALSE(std::filesystem::exists(session.strImportDBPath + ".missing"));
}

// Plays the step results of a script and notes which steps ran.
class ScriptedSteps : public IWizardSteps {
public:
    ScriptedSteps(std::vector<int> results, int duplicates) : m_results(std::move(results)), m_duplicates(duplicates) {}
    int RunStep1() override { return Next('1'); }
    int RunStep2(int *duplicates) override
    {
        *duplicates = m_duplicates;
        return Next('2');
    }
    int RunStep3() override { return Next('3'); }
    int RunStep4() override { return Next('4'); }
    std::string ran;

private:
    // The step is noted before its result is taken, so ran also holds the step that ended the
    // loop. A script that runs out yields kStepCancel, which keeps a loop that goes on too long
    // from running forever.
    int Next(char step)
    {
        ran += step;
        return m_pos < m_results.size() ? m_results[m_pos++] : kStepCancel;
    }
    std::vector<int> m_results;
    int m_duplicates;
    size_t m_pos = 0;
};

TEST(ImportWizardLoop, StepResultsDriveTheLoop)
{
    struct Case {
        std::vector<int> results;
        int duplicates;
        std::string ran;
        int result;
    };
    // The results are used up per call, not per step: 3 goes on, 2 goes back and 1 cancels. Going
    // back leads to Step 1 from wherever it happens, so in the last case Step 4 returns 2 and
    // steps 1, 2 and 4 run again.
    const Case cases[] = {
        {{3, 3, 3}, 0, "124", 1},            // no duplicates: Step 3 is skipped
        {{3, 3, 3, 3}, 2, "1234", 1},        // duplicates: Step 3 shown
        {{1}, 0, "1", 0},                    // cancel in Step 1
        {{2, 3, 1}, 0, "112", 0},            // restart in Step 1, cancel in Step 2
        {{3, 2, 3, 3, 3}, 0, "12124", 1},    // Step 2 goes back to Step 1
        {{3, 3, 2, 3, 3, 3, 3}, 1, "1231234", 1},  // Step 3 goes back
        {{3, 3, 3, 1}, 1, "1234", 0},        // cancel in Step 4
        {{3, 3, 2, 3, 3, 3}, 0, "124124", 1},  // Step 4 goes back
    };
    for (const Case &c : cases) {
        ScriptedSteps steps(c.results, c.duplicates);
        EXPECT_EQ(RunWizardLoop(steps), c.result) << c.ran;
        EXPECT_EQ(steps.ran, c.ran);
    }
}

TEST(ImportText, BookNamesAndPathSegments)
{
    struct Case {
        int book;
        std::string name;
    };
    for (const Case &c : {Case{1, "개인주소록"}, Case{2, "공유주소록"}, Case{3, "사내주소록"}, Case{4, ""}, Case{0, ""}}) {
        EXPECT_EQ(GetAgTypeName(c.book), c.name);
        // Only 1 to 3 are mapped back, because 0 and 4 share the empty name and it could not tell
        // them apart.
        if (c.book >= 1 && c.book <= 3) {
            EXPECT_EQ(AgTypeFromName(c.name), c.book);
        }
    }
    // Leading, repeated and trailing slashes produce no empty segments.
    EXPECT_EQ(SplitGroupPath("//A///B/"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(SplitGroupPath("").empty());
    std::string deep;
    for (int i = 0; i < 150; ++i)
        deep += "/g";
    // The depth is capped: 150 segments go in and 100 come out.
    EXPECT_EQ(SplitGroupPath(deep).size(), 100u);
}

}  // namespace
