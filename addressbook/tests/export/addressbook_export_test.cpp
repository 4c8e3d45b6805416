// The address book's export sheet, the workbook read back by the spreadsheet
// reader and the personal address-book file's round trip.
#include "SpreadsheetReader.h"
#include "addressbook_export.h"
#include "cp949.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "tree_builders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Column indexes in a 20-field row. The same ones serve the sheet table, the workbook read back
// and the CSV records, so a change of column order shows up in all three.
constexpr int kName = 0, kGroup = 1, kMobile = 2, kMemo = 13, kBirthType = 15, kHowKnow = 17, kFavority = 19;

class AddressbookExportTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the lines after it use the folder and database helpers
        // the base provides.
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
    }
    void AddGroupRow(int nAgType, int64_t llAgNo, int64_t llParent, const std::string &name)
    {
        CAddressGroupTbData g;
        g.m_strUserID = "user01";
        g.m_nAgType = nAgType;
        g.m_llAgNo = llAgNo;
        g.m_llAgParentNo = llParent;
        g.m_strAgName = name;
        // A fatal assertion in a helper leaves only the helper, not the calling test; the test
        // goes on with the row missing but is still marked failed.
        ASSERT_EQ(m_db.AddressGroup_Add(g), 0);
    }
    // Takes the entry by value, so setting the user on it does not touch the caller's copy.
    void AddEntryRow(CAddressTbData e)
    {
        e.m_strUserID = "user01";
        ASSERT_EQ(m_db.Address_Add(e), 0);
    }
    // Personal book: 루트사람 at the root, 홍길동 in 친구, 이영희 in 친구/동창.
    void FillPersonalBook(const std::string &strMemo)
    {
        // The numbers link the tree: 1002 names 1001 as its parent, which gives the path "/친구/동창",
        // and entries refer to a group by the same number, 0 being the book's root.
        AddGroupRow(1, 1001, 0, "친구");
        AddGroupRow(1, 1002, 1001, "동창");
        CAddressTbData root = MakeEntry(1, 0, 1, "루트사람");
        AddEntryRow(root);
        CAddressTbData hong = MakeEntry(1, 1001, 2, "홍길동");
        hong.m_strMemo = strMemo;
        // The CR LF is deliberate: tests expect it back as a bare LF.
        hong.m_strFavority = "독서\r\n등산";
        hong.m_nBirthdayType = 1;
        hong.m_strBirthday = "19800101";
        AddEntryRow(hong);
        AddEntryRow(MakeEntry(1, 1002, 3, "이영희", "0212345678"));
    }
    std::string Path(const std::string &name) const { return (m_dir / name).string(); }

    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
};

std::tm At(int y, int mo, int d, int h, int mi, int s)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so January 2026 is stored as 126 and 0.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return tm;
}

TEST(AddressbookExportTable, RowsFollowTheTreeWithGroupPaths)
{
    auto book = SamplePersonalBook();
    CAddressTbData atRoot = MakeEntry(1, 0, 9, "루트");
    atRoot.m_strMemo = "첫 줄\r\n둘째 줄";
    atRoot.m_strHowKnow = "a\r\nb";
    // Added to the root after the sample's groups are already in place, yet expected as the first
    // row, because the root's own entries come before any group.
    book->m_pAddressList->AddTail_Copy(&atRoot);
    CDailyLog log{"", "test"};
    const SheetTable table = AddressbookExportTable(*book, log);

    EXPECT_EQ(table.strSheetName, "Addressbook Sheet");
    ASSERT_EQ(table.headers.size(), 20u);
    EXPECT_EQ(table.headers[0], "성명");
    EXPECT_EQ(table.headers[15], "양(1)/음(0)");
    EXPECT_EQ(table.headers[19], "관심사");
    EXPECT_EQ(table.columnWidths[1], 30);
    EXPECT_EQ(table.columnWidths[9], 15);

    struct Case {
        const char *name;
        const char *group;
    };
    // Expected rows in tree order. 이영희 in the sub-group B follows both entries of A and precedes
    // C, which shows the walk going down before moving on to the next sibling.
    const Case cases[] = {{"루트", "/"}, {"홍길동", "/A"}, {"김철수", "/A"}, {"이영희", "/A/B"}, {"박민수", "/C"}};
    // Fatal, because the loop and the checks after it index into the rows.
    ASSERT_EQ(table.rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(table.rows[i].size(), 20u);
        EXPECT_EQ(table.rows[i][kName], cases[i].name);
        EXPECT_EQ(table.rows[i][kGroup], cases[i].group);
    }
    // Line breaks inside a cell are reduced from CR LF to LF, in the memo and in the how-known
    // column alike.
    EXPECT_EQ(table.rows[0][kMemo], "첫 줄\n둘째 줄");
    EXPECT_EQ(table.rows[0][kHowKnow], "a\nb");
    // The entry sets no birthday type, so the column shows the default as "0" rather than staying
    // blank.
    EXPECT_EQ(table.rows[0][kBirthType], "0");
    EXPECT_EQ(table.rows[4][kMobile], "0212345678");
}

TEST(AddressbookExportTable, EmptyBookHasOnlyTheHeader)
{
    CDailyLog log{"", "test"};
    const SheetTable table = AddressbookExportTable(*MakeGroup(2, 0, 0, "공유주소록"), log);
    EXPECT_EQ(table.headers.size(), 20u);
    EXPECT_TRUE(table.rows.empty());
}

TEST(AddressbookExportNames, FileNameLogPathAndQuestion)
{
    EXPECT_EQ(AddressbookExportFileName("개인주소록", At(2026, 1, 5, 9, 5, 7)),
              "HV 누리벨 Plus - 개인주소록(2026-01-05).xlsx");
    // Hour, minute and second are padded with blanks, never zeros.
    EXPECT_EQ(AddressbookExportLogPath("/opt/hv/", At(2026, 1, 5, 9, 5, 7)),
              "/opt/hv/ExcelLog/AddressbookExport_20260105- 9 5 7.txt");
    // The question shows the whole path and then repeats its last part, a.xlsx, as the name of the
    // file to open.
    EXPECT_EQ(AddressbookExportDoneQuestion("공유주소록", "/home/u/a.xlsx"),
              "공유주소록를 내보내기 완료하였습니다.\n\n/home/u/a.xlsx\n\na.xlsx 파일을 열어 보시겠습니까?");
}

// The program's own box of a failed export: the book's name takes the
// particle its last syllable asks for.
TEST(AddressbookExportNames, FailureNamesTheBookWithItsParticle)
{
    struct Case {
        const char *book;
        const char *expected;
    };
    // 록 ends in a consonant and takes 을, while 소 ends in a vowel and takes 를.
    const Case cases[] = {
        {"개인주소록", "개인주소록을 내보내지 못했습니다.\n\n까닭"},
        {"공유주소록", "공유주소록을 내보내지 못했습니다.\n\n까닭"},
        {"주소", "주소를 내보내지 못했습니다.\n\n까닭"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddressbookExportFailedMessage(c.book, "까닭"), c.expected) << c.book;
}

TEST_F(AddressbookExportTest, WorkbookOpensInTheReader)
{
    FillPersonalBook("메모");
    const std::string path = Path("book.xlsx");
    // The empty log path means that a failed write would leave no reason file.
    const AddressbookExportResult result = ExportAddressbook(m_db, 1, path, "", m_log);
    ASSERT_TRUE(result.Ok()) << result.strError;

    const SpreadsheetRows read = ReadSpreadsheet(path);
    ASSERT_TRUE(read.Ok()) << read.strError;
    // Four rows are the header and three entries; unlike the CSV loader, this reader returns the
    // header as row 0.
    ASSERT_EQ(read.rows.size(), 4u);
    EXPECT_EQ(read.rows[0][1], "그룹");
    EXPECT_EQ(read.rows[1][kName], "루트사람");
    EXPECT_EQ(read.rows[1][kGroup], "/");
    EXPECT_EQ(read.rows[2][kGroup], "/친구");
    EXPECT_EQ(read.rows[2][kFavority], "독서\n등산");
    EXPECT_EQ(read.rows[2][kBirthType], "1");
    EXPECT_EQ(read.rows[3][kGroup], "/친구/동창");
    EXPECT_EQ(read.rows[3][kMobile], "0212345678");
}

TEST_F(AddressbookExportTest, FailedWriteIsReportedAndLeavesItsReason)
{
    FillPersonalBook("메모");
    // The parent folder does not exist, so the book is read but the workbook cannot be created:
    // -2, not -1.
    const std::string path = Path("no-such-folder/book.xlsx");
    const std::string failLog = m_folder + "ExcelLog/AddressbookExport_x.txt";
    const AddressbookExportResult result = ExportAddressbook(m_db, 1, path, failLog, m_log);
    EXPECT_EQ(result.nRet, -2);
    EXPECT_EQ(result.strError, SheetWriteFailureText(SheetWriteFailure::CannotMakeFile, path));
    EXPECT_FALSE(fs::exists(path));
    // The reason file is expected even though the export itself produced nothing at its own path.
    EXPECT_TRUE(fs::exists(failLog));
    // The reason sits beside the user's numbers: private to the user.
    EXPECT_EQ(fs::status(m_folder + "ExcelLog").permissions(), fs::perms::owner_all);
    // Compared for equality, so any bit for group or others, or an execute bit on the file, fails
    // the test.
    EXPECT_EQ(fs::status(failLog).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AddressbookExportTest, PersonalFileRoundTripsQuotedFields)
{
    // One memo holds a comma, quotes and a line break, the three things that force a field to be
    // quoted.
    const std::string memo = "가, \"따옴표\"\r\n다음 줄";
    FillPersonalBook(memo);
    const std::string path = Path("PriAddress.csv");
    ASSERT_EQ(SaveAsCsv_PriAddress(path, m_db, m_log), 0);

    // Binary mode keeps the line ends as written, which the next check depends on.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.find("성명"), std::string::npos) << "the file is CP949, not UTF-8";
    // The stored form doubles the inner quotes and holds a bare LF inside the field, while the
    // record itself ends in CR LF.
    EXPECT_NE(bytes.find(Utf8ToCp949("\"가, \"\"따옴표\"\"\n다음 줄\"")), std::string::npos);

    std::vector<std::vector<std::string>> rows;
    ASSERT_EQ(LoadFromCsv_Addressbook(path, rows, m_log), 0);
    // The header row is skipped and the final line break starts no further record, leaving the
    // three entries.
    ASSERT_EQ(rows.size(), 3u) << "only real rows, no empty one at the end";
    for (const auto &row : rows)
        EXPECT_EQ(row.size(), 20u);
    EXPECT_EQ(rows[1][kName], "홍길동");
    // Doubled quotes come back single, but the memo's CR is not restored: the round trip returns
    // LF where CR LF was stored.
    EXPECT_EQ(rows[1][kMemo], "가, \"따옴표\"\n다음 줄");
    EXPECT_EQ(rows[1][kGroup], "/친구");
    EXPECT_EQ(rows[1][14], "19800101");
    EXPECT_EQ(rows[2][kGroup], "/친구/동창");
}

TEST_F(AddressbookExportTest, EmptyBookAndMissingFile)
{
    const std::string path = Path("empty.csv");
    ASSERT_EQ(SaveAsCsv_PriAddress(path, m_db, m_log), 0);
    // The marker row tells the two outcomes apart: a file with only a header clears the rows,
    // whereas one that cannot be opened leaves them alone.
    std::vector<std::vector<std::string>> rows{{"kept"}};
    ASSERT_EQ(LoadFromCsv_Addressbook(path, rows, m_log), 0);
    EXPECT_TRUE(rows.empty());

    rows = {{"kept"}};
    EXPECT_EQ(LoadFromCsv_Addressbook(Path("missing.csv"), rows, m_log), -1);
    // Fatal, so that the marker is read only when a row is there.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "kept");
}

} // namespace
