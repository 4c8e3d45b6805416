// Step 2: moves between groups and books, the company-book rows and the
// duplicate test.
#include "import_fixture.h"

#include "import_step1.h"
#include "import_step2.h"
#include "import_wizard_loop.h"

#include <string>
#include <vector>

namespace {

// Rows in these tests are given in this order. A shorter row simply has no office or home phone.
std::vector<std::string> Titles()
{
    return {"성명", "그룹", "휴대폰 전화번호", "사무실 전화번호", "집 전화번호"};
}

// Book 1 holds /A (10) and /A/B (11) and book 3 holds /사내 (30). Book 2 has no groups of its own,
// so each path moved there has to be made and shows up as a negative number.
class ImportStep2Test : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        AddMainGroup(1, 10, 0, "A");
        AddMainGroup(1, 11, 10, "B");
        AddMainGroup(3, 30, 0, "사내");
        ASSERT_TRUE(PrepareWorkDatabase(session, ui));
    }
    // Writes rows (name, group, mobile, office, home) as Step 1 does.
    void WriteRows(const std::vector<std::vector<std::string>> &rows)
    {
        // A failed ASSERT inside this helper returns only from the helper, so the test itself
        // would go on with whatever rows there are.
        std::vector<bool> ticks(rows.size(), true);
        CImportStep1Writer writer(session, ui);
        ASSERT_TRUE(writer.Next(Titles(), Step1Listing(rows), ticks));
    }
};

// Every field the steps show or use, as one text.
std::string Fields(const ImportEntry &e)
{
    // Joining the fields into one text lets whole lists be compared with == and shows the
    // differing field when a check fails.
    std::string text = std::to_string(e.nAgType) + "|" + std::to_string(e.llAgNo) + "|" + std::to_string(e.llArNo) +
                       "|" + e.strAgPath + "|" + std::to_string(e.nBirthdayType) + "|" + std::to_string(e.nOpFlag) +
                       "|" + std::to_string(e.llOvrArNo) + "|" + std::to_string(e.nDisplaySeq);
    for (int i = 0; i < kEntryTextCount; ++i)
        text += "|" + std::string(e.texts[i]);
    return text;
}

std::vector<std::string> AllFields(const std::vector<ImportEntry> &items)
{
    std::vector<std::string> out;
    for (const ImportEntry &e : items)
        out.push_back(Fields(e));
    return out;
}

// The first List() takes the rows Step 1 left in session.step1Written and empties it, so the
// second has to read the database. Both must give the same entries, or a user would see other data
// on coming back to the step. Of the five rows given, the nameless one is left out, which leaves
// four.
TEST_F(ImportStep2Test, TheListingRightAfterStep1IsWhatTheDatabaseHolds)
{
    // Existing, made and nested groups, the root, a row left out as invalid
    // and a row left out of another user.
    Exec(session.strImportDBPath, "INSERT INTO Address (szUserID, nAgType, nArNo, szArName, nDisplaySeq) "
                                  "VALUES ('other', 1, -1, 'x', 1)");
    // The last row has a line break in its name and dashes in its phone, so the handed-over
    // entries must carry the text as it was stored, not as it was typed.
    WriteRows({{"a", "/A/B", "01011112222", "0211113333"},
               {"", "/A", "01022223333"},
               {"b", "", "01033334444"},
               {"c", "/새/하위", "", "", "0311112222"},
               {"d\n끝", "/A", "010-4444-5555"}});
    ASSERT_TRUE(session.step1Written.has_value());
    CImportStep2Logic step(session, ui);
    const std::vector<std::string> first = AllFields(step.List());
    EXPECT_FALSE(session.step1Written.has_value());
    const std::vector<std::string> read = AllFields(step.List());
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(first, read);
}

// Moving a row makes the entries left by Step 1 out of date. AssignGroup must therefore drop them
// even when List() has not run yet, or the next listing would show the row in its old group.
TEST_F(ImportStep2Test, AMoveBeforeTheFirstListingIsListed)
{
    WriteRows({{"a", "/A/B", "01011112222"}, {"b", "", "01033334444"}});
    // This is a copy, so the session's own list stays filled until AssignGroup clears it.
    std::vector<ImportEntry> items = *session.step1Written;
    CImportStep2Logic step(session, ui);
    ui.choice = GroupChoice{1, 11, "B"};
    std::vector<bool> ticks = {false, true};
    step.AssignGroup(items, ticks);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].llAgNo, 11);
    EXPECT_EQ(items[1].strAgPath, "/A/B");
    EXPECT_FALSE(session.step1Written.has_value());
}

// Choosing number 0, the root of another book, carries each row's path along. /A and /A/B are made
// in book 2 as -1 and -2, and the second row uses the /A made for the first, so there are two new
// groups and not three.
TEST_F(ImportStep2Test, MoveToTheOtherBookKeepsThePath)
{
    WriteRows({{"a", "/A/B", "01011112222"}, {"b", "/A", "01033334444"}, {"c", "", "01055556666"}});
    CImportStep2Logic step(session, ui);
    std::vector<ImportEntry> items = step.List();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].strAgPath, "/A/B");

    ui.choice = GroupChoice{2, 0, "공유주소록"};
    std::vector<bool> ticks = {true, true, false};
    step.AssignGroup(items, ticks);

    EXPECT_EQ(ticks, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(items[0].nAgType, 2);
    EXPECT_EQ(items[0].strAgPath, "/A/B");
    EXPECT_EQ(items[1].strAgPath, "/A");
    EXPECT_EQ(Work("SELECT nAgType, nAgNo, nAgParentNo, szAgName, nNewAgFlag FROM AddressGroup WHERE nAgNo < 0 "
                   "ORDER BY nAgNo DESC"),
              (std::vector<std::string>{"2|-1|0|A|1", "2|-2|-1|B|1"}));
    EXPECT_EQ(Work("SELECT szArName, nAgType, nAgNo FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"a|2|-2", "b|2|-1", "c|1|0"}));

    // Into a chosen group; the book's own root changes nothing.
    ui.choice = GroupChoice{1, 11, "B"};
    // Only the third row is ticked here, and a chosen group other than the root replaces its path:
    // it goes from the root to 11.
    ticks = {false, false, true};
    step.AssignGroup(items, ticks);
    ui.choice = GroupChoice{2, 0, "공유주소록"};
    // The first row is already in book 2, so choosing that book's root leaves it in -2 instead of
    // lifting it out of its group.
    ticks = {true, false, false};
    step.AssignGroup(items, ticks);
    EXPECT_EQ(Work("SELECT szArName, nAgType, nAgNo FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"a|2|-2", "b|2|-1", "c|1|11"}));
}

// The trigger refuses new paths in book 2 only. The first row needs /A there, so it stays in 1|11
// and loses its tick. The second sits at the root, needs no new path and moves. One row's failure
// must not undo the moves of the others.
TEST_F(ImportStep2Test, AFailedGroupWalkLeavesTheRowUnchangedAndSaysSo)
{
    WriteRows({{"a", "/A/B", "01011112222"}, {"b", "", "01033334444"}});
    Exec(session.strImportDBPath, "CREATE TRIGGER refuse BEFORE INSERT ON AddressGroupPath WHEN NEW.nAgType = 2 "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CImportStep2Logic step(session, ui);
    std::vector<ImportEntry> items = step.List();
    ui.choice = GroupChoice{2, 0, "공유주소록"};
    std::vector<bool> ticks = {true, true};
    step.AssignGroup(items, ticks);

    EXPECT_EQ(Work("SELECT szArName, nAgType, nAgNo FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"a|1|11", "b|2|0"}));
    EXPECT_EQ(ticks, (std::vector<bool>{false, true}));
    ASSERT_FALSE(ui.informs.empty());
    EXPECT_EQ(ui.informs.back(), "그룹 지정 중 오류가 발생하여 1 건은 변경되지 않았습니다.");
    // The trigger's own text must not appear in any box; the user sees only the count.
    for (const std::string &text : ui.informs)
        EXPECT_EQ(text.find("refused"), std::string::npos);
}

// The path /사내 exists only in book 3, so Step 1 puts the first row there. Next() does not go on
// while such a row is ticked, and here it returns false after either remedy, so the user sees the
// changed list before pressing again.
TEST_F(ImportStep2Test, CompanyRowsAreRefusedOrMovedBeforeTheTest)
{
    WriteRows({{"a", "/사내", "01011112222"}, {"b", "", "01033334444"}});
    CImportStep2Logic step(session, ui);
    std::vector<ImportEntry> items = step.List();
    ASSERT_EQ(items[0].nAgType, 3);

    // Yes: the company rows are unticked and the step stays.
    std::vector<bool> ticks = {true, true};
    ui.answers = {true};
    EXPECT_FALSE(step.Next(items, ticks));
    EXPECT_EQ(ticks, (std::vector<bool>{false, true}));
    EXPECT_NE(ui.informs.back().find("'사내주소록'으로 지정된 1 건을 선택 해제 시켰습니다."), std::string::npos);

    // No, then Yes: they are moved with their path and everything stays ticked.
    ticks = {true, true};
    // The answers are used in order: No to unticking, then Yes to moving. The choice is the root
    // of book 1, so the row keeps /사내 as a path made in that book.
    ui.answers = {false, true};
    ui.choice = GroupChoice{1, 0, "개인주소록"};
    EXPECT_FALSE(step.Next(items, ticks));
    EXPECT_EQ(ticks, (std::vector<bool>{true, true}));
    EXPECT_EQ(items[0].nAgType, 1);
    EXPECT_EQ(items[0].strAgPath, "/사내");
    // The step stopped before the duplicate test, so nothing has been counted.
    EXPECT_EQ(step.DuplicationCount(), 0);
}

// Each row is built to match in one way: by name, mobile, office or home. The fifth matches only
// in the company book and so not at all. The last would match number 5 of book 2 by its mobile,
// but it is not ticked and is removed before the test.
TEST_F(ImportStep2Test, DuplicatesMatchByNameThenMobileOfficeHomeAndNameTheirBook)
{
    AddMainEntry(2, 0, 5, "홍길동", "01099990000");
    AddMainEntry(1, 0, 9, "홍길동");
    AddMainEntry(1, 0, 7, "홍길동");  // the lowest number of the lowest book wins
    AddMainEntry(2, 0, 7, "김", "01011112222");  // number 7 also in the shared book
    AddMainEntry(1, 0, 8, "이", "", "0211112222");
    AddMainEntry(2, 0, 6, "박", "", "", "0311112222");
    AddMainEntry(3, 0, 1, "사내사람", "01077778888");  // the company book never matches
    WriteRows({{"홍길동", "", "01000000000"},
               {"다른이름", "", "01011112222"},
               {"또다른", "", "", "0211112222"},
               {"집만", "", "", "", "0311112222"},
               {"회사", "", "01077778888"},
               {"안선택", "", "01099990000"}});
    CImportStep2Logic step(session, ui);
    std::vector<ImportEntry> items = step.List();
    std::vector<bool> ticks = {true, true, true, true, true, false};
    ui.answers = {true};
    ASSERT_TRUE(step.Next(items, ticks));

    EXPECT_EQ(step.DuplicationCount(), 4);
    // nOvrArNo holds a number without its book: the first two rows both show 7 but mean different
    // entries. The row without a match keeps 0 in both columns.
    EXPECT_EQ(Work("SELECT szArName, nOpFlag, nDupFlag, nOvrArNo FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"홍길동|1|1|7", "다른이름|1|1|7", "또다른|1|1|8", "집만|1|1|6", "회사|1|0|0"}));
    // The session's map adds the book that the column lacks: row -1 belongs to 7 of book 1 and row
    // -2 to 7 of book 2. Later steps need it to overwrite the right entry.
    const std::map<EntryKey, EntryKey> expected = {
        {{1, -1}, {1, 7}}, {{1, -2}, {2, 7}}, {{1, -3}, {1, 8}}, {{1, -4}, {2, 6}}};
    EXPECT_EQ(session.duplicates, expected);
    // The question counts the five ticked rows, not the six listed.
    EXPECT_EQ(ui.asks.back(), CImportStep2Logic::DuplicateQuestion(5));
}

// The first row would match by name, but the answer No skips the test and its flag stays 0. The
// unticked row is deleted all the same, because later steps take the rows that are left as the
// user's selection.
TEST_F(ImportStep2Test, NoTestStillDropsTheUntickedRows)
{
    AddMainEntry(1, 0, 7, "홍길동");
    WriteRows({{"홍길동", "", "01000000000"}, {"b", "", "01033334444"}});
    CImportStep2Logic step(session, ui);
    std::vector<ImportEntry> items = step.List();
    std::vector<bool> ticks = {true, false};
    ui.answers = {false};
    ASSERT_TRUE(step.Next(items, ticks));
    EXPECT_EQ(step.DuplicationCount(), 0);
    EXPECT_EQ(Work("SELECT szArName, nDupFlag FROM Address"), std::vector<std::string>{"홍길동|0"});

    ticks = {false};
    // The list is read again because one row is gone: ticks and items must have the same length.
    items = step.List();
    EXPECT_FALSE(step.Next(items, ticks));
    EXPECT_EQ(ui.informs.back(), "등록할 주소록 리스트를 선택 해 주십시오.");
}

// The limits lie just after 1000, 3000 and 5000 rows, so the cases stand on both sides of the
// first two and just above the third. Only the end of the text is compared, since that is where
// the wording changes.
TEST(ImportStep2Question, WordingGrowsWithTheRows)
{
    struct Case {
        int rows;
        std::string tail;
    };
    const Case cases[] = {
        {1000, "?"},
        {1001, "다소 시간이 필요 합니다."},
        {3000, "다소 시간이 필요 합니다."},
        {3001, "상당한 시간이 필요합니다."},
        {5001, "'아니오'를 선택 해 주십시오."},
    };
    for (const Case &c : cases) {
        const std::string text = CImportStep2Logic::DuplicateQuestion(c.rows);
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << c.rows;
    }
}

}  // namespace
