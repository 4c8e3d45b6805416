// Step 1: listing, field mapping, cutting, validity and the group walk.
#include "import_fixture.h"

#include "import_fields.h"
#include "import_step1.h"
#include "import_wizard_loop.h"

#include <string>
#include <vector>

namespace {

// The titles come out in the order of ImportFields(), so column i of a test row maps to field i.
// Row() and the direct writes to columns 14 and 15 depend on that order.
std::vector<std::string> ExportTitles()
{
    std::vector<std::string> titles;
    for (const ImportField &f : ImportFields())
        titles.push_back(f.name);
    return titles;
}

// A row in the export's column order: name, group, mobile, office, home.
std::vector<std::string> Row(const std::string &name, const std::string &group, const std::string &mobile,
                             const std::string &office = "", const std::string &home = "")
{
    // The row gets its full width at once: columns a test doesn't fill stay empty, and one it
    // fills later, such as items[0][14], already exists.
    std::vector<std::string> row(kFieldCount);
    row[0] = name;
    row[1] = group;
    row[2] = mobile;
    row[3] = office;
    row[4] = home;
    return row;
}

// The row of three empty cells is dropped, so the third input row becomes listing row 1 and the
// size is 2, not 3. Later checks must use listing numbers, not input numbers.
TEST(ImportStep1Listing, SkipsEmptyRowsAndKeepsLineBreaksOnlyInTheMemoColumns)
{
    std::vector<std::string> first(22, "");
    // A line break outside the memo columns is removed without a space in its place, so the two
    // halves join into one word.
    first[0] = "성\r\n명";
    first[13] = "메\r\n모";   // column 14
    first[17] = "만\n남";     // column 18
    first[19] = "관\r심";     // column 20
    first[21] = "스물두째";   // beyond the twentieth column
    const ImportRows rows = {first, {"", "", ""}, {"홍길동", "", "010-1234-5678"}};

    const Step1Listing listing = ListRowsForStep1(rows);
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing.Cell(0, 0), "성명");
    EXPECT_EQ(listing.Cell(0, 13), "메\r\n모");
    EXPECT_EQ(listing.Cell(0, 17), "만\n남");
    EXPECT_EQ(listing.Cell(0, 19), "관\r심");
    EXPECT_EQ(listing.Cell(0, 21), "");  // no column beyond the twentieth
    EXPECT_EQ(listing.Cell(1, 0), "홍길동");
    EXPECT_EQ(listing.Cell(1, 5), "");  // beyond the row's cells
    EXPECT_FALSE(listing.FirstItemTicked());  // a heading line without digits
}

// The limit is eight digits over the whole row, not per cell. The second case has 3 + 3 + 1 = 7
// and loses its tick, the third has 7 + 4 = 11, and the last reaches exactly 8 only as 4 + 4 from
// two cells.
TEST(ImportStep1Listing, FirstRowStaysTickedWithEightDigits)
{
    struct Case {
        std::vector<std::string> first;
        bool ticked;
    };
    const Case cases[] = {
        {{"성명", "휴대폰"}, false},
        {{"홍길동", "010-123-4"}, false},  // seven digits
        {{"홍길동", "0101234-5678"}, true},
        {{"1234", "5678"}, true},          // digits over several cells count together
    };
    for (const Case &c : cases)
    {
        const ImportRows rows = {c.first};
        EXPECT_EQ(ListRowsForStep1(rows).FirstItemTicked(), c.ticked) << c.first[1];
    }
}

// A name and one of the three phone columns are enough. The fax column does not count as a phone,
// and when both are missing the text lists both lines under one shared head.
TEST(ImportStep1Fields, MappingNeedsNameAndAPhone)
{
    struct Case {
        std::vector<std::string> titles;
        std::string missing;
    };
    const std::string head = "이름과 전화번호(휴대폰, 사무실 전화, 집 전화 중 최소 1개)는 반드시 지정되어야 합니다.\n";
    const Case cases[] = {
        {{"성명", "집 전화번호"}, ""},
        {{"선택 안 함", "사무실 전화번호"}, head + "\n- 성명 항목이 지정되지 않음"},
        {{"성명", "팩스 전화번호"}, head + "\n- 전화번호 항목이 지정되지 않음"},
        {{"그룹"}, head + "\n- 성명 항목이 지정되지 않음\n- 전화번호 항목이 지정되지 않음"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MissingFieldsText(MapFieldColumns(c.titles)), c.missing);

    // The result is indexed by field and holds the column number: name (field 0) is in column 1,
    // mobile (field 2) stands in columns 0 and 2 and the later one wins, and group (field 1) has
    // no column, which gives -1.
    const auto columns = MapFieldColumns({"휴대폰 전화번호", "성명", "휴대폰 전화번호"});
    EXPECT_EQ(columns[0], 1);
    EXPECT_EQ(columns[2], 2);  // the last column with the name
    EXPECT_EQ(columns[1], -1);
    EXPECT_EQ(FieldMenuText("성명", "성명"), "▶ 성명");
    EXPECT_EQ(FieldMenuText("그룹", "성명"), "   그룹");
    EXPECT_TRUE(IsUnmappedTitle("선택 안 함"));
    EXPECT_FALSE(IsUnmappedTitle("성명"));
}

class ImportStep1Test : public ImportFixture {
protected:
    // The main groups must exist before PrepareWorkDatabase runs, because the group walk of Step 1
    // resolves paths such as /팀 to the numbers the work database holds after the preparation.
    void SetUp() override
    {
        ImportFixture::SetUp();
        AddMainGroup(2, 20, 0, "팀");
        AddMainGroup(1, 10, 0, "팀");  // /팀 in both books: personal wins
        AddMainGroup(2, 21, 0, "공유만");
        ASSERT_TRUE(PrepareWorkDatabase(session, ui));
    }
    // Each call builds a new writer, so a second pass in a test can know the first only through
    // the session and the work database. The listing is built straight from the items, without the
    // dropping of empty rows in ListRowsForStep1.
    bool Next(std::vector<std::vector<std::string>> items, std::vector<bool> &ticks)
    {
        CImportStep1Writer writer(session, ui);
        return writer.Next(ExportTitles(), Step1Listing(items), ticks);
    }
};

// One pass over six rows covers the outcomes side by side. The first two paths, A/B and /A//B/,
// name the same group, since a missing leading slash and empty segments make no difference. The
// invalid and the unticked row take no number, so the four written rows are -1 to -4 with display
// places 1 to 4.
TEST_F(ImportStep1Test, WritesValidRowsWithDigitsCutsAndGroups)
{
    const std::string longName(40, 'n');
    std::vector<std::vector<std::string>> items = {
        Row("홍길동", "A/B", "010-1234-5678"),
        Row("김철수", "/A//B/", "", "02 123 4567"),
        Row("짧은번호", "", "010-123-4"),  // seven digits: invalid
        Row(longName, "/팀", "", "", "0311234567"),
        Row("공유", "공유만/새", "01099998888"),
        Row("미선택", "", "01011112222"),
    };
    items[0][14] = "1990-01-02";  // birthday: digits only
    // The birthday type is stored as 0 only for this row; the 음 of the next row and the empty
    // cells of the others are stored as 1.
    items[0][15] = "0";
    items[1][15] = "음";
    std::vector<bool> ticks = {true, true, true, true, true, false};
    ui.answers = {true};  // go on without the invalid row

    ASSERT_TRUE(Next(items, ticks));
    // A tick is lost for two different reasons: the third row is invalid and not written, while
    // the fourth had its name cut from 40 to 30 characters and is written all the same.
    EXPECT_EQ(ticks, (std::vector<bool>{true, true, false, false, true, false}));
    EXPECT_EQ(Work("SELECT nAgType, nAgNo, nArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone, szBirthday, "
                   "nBirthdayType, nOpFlag, nDupFlag, nOvrArNo, nDisplaySeq FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{
                  "1|-2|-1|홍길동|01012345678|||19900102|0|1|0|0|1",
                  "1|-2|-2|김철수||021234567|||1|1|0|0|2",
                  "1|10|-3|" + std::string(30, 'n') + "|||0311234567||1|1|0|0|3",
                  "2|-3|-4|공유|01099998888||||1|1|0|0|4",
              }));
    // Made groups are numbered downwards in one sequence over both books, so the shared book's
    // first made group is -3, not -1. Its parent 21 is an existing group, so made and existing
    // numbers mix in one path. Descending order lists the groups as they were made.
    EXPECT_EQ(Work("SELECT G.nAgType, G.nAgNo, G.nAgParentNo, G.szAgName, G.nNewAgFlag, G.nAddFlag, P.szAgPath "
                   "FROM AddressGroup G, AddressGroupPath P WHERE G.nAgType = P.nAgType AND G.nAgNo = P.nAgNo "
                   "AND G.nAgNo < 0 ORDER BY G.nAgNo DESC"),
              (std::vector<std::string>{"1|-1|0|A|1|0|/A", "1|-2|-1|B|1|0|/A/B", "2|-3|21|새|1|0|/공유만/새"}));
    // One length message and one validity message for the whole pass, then the question.
    ASSERT_EQ(ui.informs.size(), 2u);
    EXPECT_NE(ui.informs[0].find("(3 번째 줄 항목)"), std::string::npos);
    // The box counts lines from 1 and quotes the name as it was before the cut, so the user can
    // find it in the source.
    EXPECT_NE(ui.informs[1].find("(4 번째 줄, 성명이 '" + longName + "'로 시작하는 항목)"), std::string::npos);
    // Five rows were ticked and one is invalid; the cut row counts as valid here.
    ASSERT_EQ(ui.asks.size(), 1u);
    EXPECT_NE(ui.asks[0].find("선택한 5 건 중에 무효한 주소록 데이터가 1 건 있습니다."), std::string::npos);
}

// The 31-letter segment is cut to 30 and the group is made under the shortened name. Its row loses
// the tick, but the step still succeeds with a single box.
TEST_F(ImportStep1Test, OverlongGroupSegmentIsCutAndUnticks)
{
    const std::string segment = std::string(14, 'x') + "가나다라";  // 22 bytes + "/": fine
    const std::string longSegment(31, 'g');
    std::vector<bool> ticks = {true, true};
    ASSERT_TRUE(Next({Row("a", segment, "01012345678"), Row("b", "/" + longSegment, "01012345678")}, ticks));
    EXPECT_EQ(ticks, (std::vector<bool>{true, false}));
    EXPECT_EQ(Work("SELECT szAgPath FROM AddressGroupPath WHERE nAgNo < 0 ORDER BY nAgNo DESC"),
              (std::vector<std::string>{"/" + segment, "/" + std::string(30, 'g')}));
    EXPECT_EQ(ui.informs.size(), 1u);
}

// The first row has only three digits and is invalid, the second is valid. So the cases stop the
// step at three points: nothing ticked, only the invalid row ticked, and a No to the question
// about going on without it.
TEST_F(ImportStep1Test, StaysWhenNothingValidOrNothingTickedOrTheAnswerIsNo)
{
    struct Case {
        std::vector<bool> ticks;
        bool answer;
        std::string lastInform;
    };
    const Case cases[] = {
        {{false, false}, true, "등록할 주소록 리스트를 선택 해 주십시오."},
        {{true, false}, true, "선택한 주소록 리스트는 유효한 주소록 데이터를 가지고 있지 않습니다.\n(1 번째 줄)"},
        {{true, true}, false, ""},
    };
    for (const Case &c : cases) {
        // A new box recorder per case keeps the texts and questions of the case before out of the
        // counts.
        ui = FakeImportUi{};
        ui.answers = {c.answer};
        std::vector<bool> ticks = c.ticks;
        EXPECT_FALSE(Next({Row("무번호", "", "123"), Row("유효", "", "01012345678")}, ticks));
        if (!c.lastInform.empty()) {
            ASSERT_FALSE(ui.informs.empty());
            EXPECT_EQ(ui.informs.back().substr(0, c.lastInform.size()), c.lastInform);
        } else {
            EXPECT_EQ(ui.asks.size(), 1u);
        }
    }
}

TEST_F(ImportStep1Test, AnotherPassDropsRowsAndGroupsBelowMinusThousandWithTheirPaths)
{
    std::vector<bool> ticks = {true};
    ASSERT_TRUE(Next({Row("a", "/A", "01012345678")}, ticks));
    // One row per pass never makes a number this low, so the group and its path are put in by
    // hand. The doubled quote is SQL's escape for the apostrophe in the user's ID.
    Exec(session.strImportDBPath, "INSERT INTO AddressGroup (szUserID, nAgType, nAgNo, szAgName, nNewAgFlag) "
                                  "VALUES ('kim''o', 1, -1001, 'old', 1)");
    Exec(session.strImportDBPath,
         "INSERT INTO AddressGroupPath (szUserID, nAgType, nAgNo, szAgPath) VALUES ('kim''o', 1, -1001, '/old')");

    ticks = {true};
    ASSERT_TRUE(Next({Row("b", "/A", "01087654321")}, ticks));
    // The row number starts again at -1 instead of going on to -2, which shows that the first pass
    // was cleared before the second wrote.
    EXPECT_EQ(Work("SELECT szArName, nArNo, nAgNo FROM Address"), std::vector<std::string>{"b|-1|-1"});
    EXPECT_TRUE(Work("SELECT * FROM AddressGroupPath WHERE nAgNo = -1001").empty());
    EXPECT_TRUE(Work("SELECT * FROM AddressGroup WHERE nAgNo = -1001").empty());
    EXPECT_EQ(Work("SELECT nAgNo FROM AddressGroup WHERE nAgNo < 0"), std::vector<std::string>{"-1"});
}

TEST_F(ImportStep1Test, AFailedClearingOfTheEarlierPassKeepsItAndShowsOnlyACode)
{
    std::vector<bool> ticks = {true};
    ASSERT_TRUE(Next({Row("a", "/A", "01012345678")}, ticks));
    // A row trigger fires only when there is a row to delete, so the first pass has to write one.
    // RAISE(ABORT) makes the delete fail with SQLite's constraint code 19, and its message must
    // not reach the box.
    Exec(session.strImportDBPath, "CREATE TRIGGER refuse BEFORE DELETE ON Address BEGIN SELECT RAISE(ABORT, "
                                  "'secret row text'); END");
    ui = FakeImportUi{};
    ticks = {true};
    EXPECT_FALSE(Next({Row("b", "/B", "01087654321")}, ticks));
    EXPECT_EQ(Work("SELECT szArName FROM Address"), std::vector<std::string>{"a"});
    // The new path is missing too: the failed pass leaves neither rows nor groups behind.
    EXPECT_TRUE(Work("SELECT * FROM AddressGroupPath WHERE szAgPath = '/B'").empty());
    ASSERT_EQ(ui.informs.size(), 1u);
    EXPECT_EQ(ui.informs[0], "QExDBManager::ExecQuery() eNo=19");
}

// The writer is built here because the Next() helper passes the full titles. Without a name column
// the step stops after one box and writes no row.
TEST_F(ImportStep1Test, UnmappedFieldsTouchNothing)
{
    std::vector<bool> ticks = {true};
    CImportStep1Writer writer(session, ui);
    const ImportRows rows = {{"A", "01012345678"}};
    EXPECT_FALSE(writer.Next({"그룹", "휴대폰 전화번호"}, Step1Listing(rows), ticks));
    EXPECT_EQ(ui.informs.size(), 1u);
    EXPECT_TRUE(Work("SELECT * FROM Address").empty());
}

}  // namespace
