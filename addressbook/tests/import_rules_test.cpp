/*
 * Checks how address-book and memo files are taken in: which reader a path goes to, when the user
 * is warned of a long import, how an entry is tidied and counted, and which rows come out of CSV
 * text and xlsx workbooks. The first tests call the rule functions with plain values. The later
 * ones write a file into a temporary folder, read it back through the import functions and compare
 * whole lists of rows, so encoding and reading are exercised together.
 */
#include "SpreadsheetWriter.h"
#include "TempFolder.h"
#include "address_import_rules.h"
#include "cp949.h"
#include "daily_log.h"
#include "memo_import_flow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The extension is matched without regard to case. A name that is nothing but .csv counts as
// having no extension, which is also how std::filesystem splits such a name.
TEST(ImportRoad, ReaderByExtension)
{
    struct Case {
        std::string path;
        bool csv;
    };
    for (const Case &c : {Case{"/home/u/LIST.CSV", true}, Case{"a.csv", true}, Case{"a.xlsx", false},
                          Case{"noext", false}, Case{"notes.txt", false}, Case{".csv", false}})
        EXPECT_EQ(IsCsvImportFile(c.path), c.csv) << c.path;
}

TEST(ImportRoad, NoticeAndQuestionThresholdsAreExclusive)
{
    struct Case {
        int total;
        std::string noticeHas; // empty: no notice
    };
    // The steps are tried at their edges: 5000 entries give no notice and 5001 the first one,
    // 20000 is still in that step and 20001 in the next, and 60001 is the first to get the last
    // text.
    const Case notices[] = {{5000, ""},
                            {5001, "잠시 시간이 걸리더라도"},
                            {20000, "잠시 시간이 걸리더라도"},
                            {20001, "다소 시간이 걸릴 것으로"},
                            {40001, "최소 5분 이상"},
                            {60000, "최소 5분 이상"},
                            {60001, "최소 10분 이상"}};
    for (const Case &c : notices) {
        const std::string notice = ImportDurationNotice(c.total);
        if (c.noticeHas.empty())
            EXPECT_TRUE(notice.empty()) << c.total;
        else
            EXPECT_NE(notice.find(c.noticeHas), std::string::npos) << c.total;
    }
    EXPECT_EQ(SharedImportQuestion(100), "");
    EXPECT_EQ(SharedImportQuestion(101),
              "가져오기할 데이터에 공유주소록이 많을 경우 많은 시간이 걸립니다.\n\n주소록 가져오기를 계속 하시겠습니까?");
    EXPECT_NE(SharedImportQuestion(501).find("상당히 많은 시간"), std::string::npos);
}

TEST(ImportRoad, EntriesAreSettledAndCounted)
{
    CAddressTbData add;
    add.m_nAgType = 2;
    add.m_strArName = "  홍길동 ";
    add.m_strOfficePhone = "02-123-4567";
    add.m_strZipCode = "123-456";
    // Copied before either is settled, so both start from the same untidy values and differ only
    // in book type and in the overwrite flag.
    CAddressTbData overwrite = add;
    overwrite.m_nAgType = 1;
    SettleImportedEntry(add, false);
    SettleImportedEntry(overwrite, true);
    EXPECT_EQ(add.m_strArName, "홍길동");
    EXPECT_EQ(add.m_strOfficePhone, "021234567");
    // The office number is the only one filled in, so it becomes the preferred one, number 2.
    EXPECT_EQ(add.m_nPhonePriority, 2);
    EXPECT_EQ(add.m_strZipCode, "123456");
    // An entry that overwrites keeps its postal code as it was read; only the added one loses the
    // dash.
    EXPECT_EQ(overwrite.m_strZipCode, "123-456");

    AddressImportCounts counts;
    CountImportedEntry(add, false, counts);
    CountImportedEntry(overwrite, true, counts);
    CAddressGroupTbData company;
    company.m_nAgType = 3;
    CountImportedGroup(company, counts);
    // Type 2 goes to the public total and type 1 to the private one. The company group, type 3,
    // adds to neither.
    EXPECT_EQ(counts.PublicTotal(), 1);
    EXPECT_EQ(counts.PrivateTotal(), 1);
    EXPECT_EQ(counts.nPrivateOverwrites, 1);
}

// Joins the fields with commas, each turned from UTF-8 into CP949, and ends the record with CR LF.
// Nothing is quoted, so a line break inside a field reaches the file bare.
std::string CsvLine(const std::vector<std::string> &fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i > 0 ? "," : "") + Utf8ToCp949(fields[i]);
    return line + "\r\n";
}

// Makes a record of exactly twenty fields, the length at which the CSV import closes an entry.
// Fields not set here stay empty but still count.
std::vector<std::string> Entry(const std::string &name, const std::string &memo)
{
    std::vector<std::string> fields(20);
    fields[0] = name;
    fields[1] = "/";
    fields[2] = "01012345678";
    fields[13] = memo;
    fields[15] = "1";
    return fields;
}

TEST(ImportRoad, ACsvEntryEndsAtItsTwentiethFieldAndASheetKeepsItsFirstRow)
{
    TempFolder folder;
    CDailyLog log{"", "test"};
    std::vector<std::string> header(20, "머리");
    // The memo's line break is not quoted: the record goes on past it until
    // its twentieth field.
    const std::string csv = CsvLine(header) + CsvLine(Entry("홍길동", "첫 줄\n둘째 줄")) + CsvLine(Entry("김철수", ""));
    const fs::path file = folder.Path() / "주소록.CSV";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read. Binary mode keeps the memo's lone LF as written.
    std::ofstream(file, std::ios::binary) << csv;

    const AddressImportRead read = ReadAddressImportFile(file.string(), log);
    ASSERT_EQ(read.nResult, 0);
    // The header record is not expected back: the CSV path drops it, while the sheet path below
    // hands over its first row too.
    std::vector<std::vector<std::string>> expected = {Entry("홍길동", "첫 줄\n둘째 줄"), Entry("김철수", "")};
    EXPECT_EQ(read.rows, expected);
    EXPECT_TRUE(HasImportRows(read.rows));

    const fs::path sheet = folder.Path() / "주소록.xlsx";
    const SheetTable table = {"S", {"이름", "휴대폰"}, {{"홍길동", "01012345678"}}, {}};
    std::string error;
    ASSERT_TRUE(WriteXlsx(sheet, table, &error)) << error;
    const AddressImportRead sheetRead = ReadAddressImportFile(sheet.string(), log);
    ASSERT_EQ(sheetRead.nResult, 0) << sheetRead.strReason;
    ASSERT_EQ(sheetRead.rows.size(), 2u);
    EXPECT_EQ(sheetRead.rows[0][0], "이름");

    EXPECT_EQ(ReadAddressImportFile((folder.Path() / "없음.csv").string(), log).nResult, -1);
    std::ofstream(folder.Path() / "broken.xlsx") << "not a workbook";
    const AddressImportRead broken = ReadAddressImportFile((folder.Path() / "broken.xlsx").string(), log);
    EXPECT_EQ(broken.nResult, -109);
    EXPECT_FALSE(broken.strReason.empty());
    EXPECT_TRUE(broken.rows.empty());

    EXPECT_FALSE(HasImportRows({{}}));
    EXPECT_FALSE(HasImportRows({}));
}

// A field that holds a NUL ends there, whichever reader of comma-separated
// text meets it: the stored entry, memo or to-do gets the text before it,
// and the fields after it are read as they are.
TEST(ImportRoad, EveryCsvReaderEndsAFieldAtItsNul)
{
    using Rows = std::vector<std::vector<std::string>>;
    TempFolder folder;
    CDailyLog log{"", "test"};
    // Built by count because a literal would be cut off at the NUL and give an empty string.
    const std::string nul(1, '\0');
    struct File {
        const char *what;
        std::string line; // UTF-8, after the names line
        std::vector<std::string> fields;
        bool cp949;
    };
    // In the quoted case the comma after the NUL lies inside the quotes. It goes away with the
    // rest of that field and must not split it, or the phone number would move one place to the
    // right.
    const File files[] = {
        {"unquoted", "앞" + nul + "뒤,01012345678,끝", {"앞", "01012345678", "끝"}, false},
        {"unquoted CP949", "앞" + nul + "뒤,01012345678,끝", {"앞", "01012345678", "끝"}, true},
        {"quoted, a comma after the NUL", "\"앞" + nul + "뒤,옆\",01012345678,끝", {"앞", "01012345678", "끝"}, false},
        {"last field", "홍길동,01012345678,끝" + nul + "남음", {"홍길동", "01012345678", "끝"}, false},
        {"a NUL first", nul + "뒤,01012345678,끝", {"", "01012345678", "끝"}, true},
    };
    struct Reader {
        const char *name;
        // The data rows the reader gives for the file (its names line left out).
        std::function<Rows(const fs::path &)> read;
    };
    const Reader readers[] = {
        {"sheet reader",
         [](const fs::path &file) {
             // The sheet reader returns the names line too, so it is cut off here. The check for
             // empty comes first because begin() + 1 is invalid on an empty vector.
             Rows rows = ReadSpreadsheet(file).rows;
             return rows.empty() ? rows : Rows(rows.begin() + 1, rows.end());
         }},
        {"address-book import", [&](const fs::path &file) { return ReadAddressImportFile(file.string(), log).rows; }},
        {"call-memo import",
         [&](const fs::path &file) { return ReadMemoImport(MemoImportKind::CallMemo, file.string(), log).rows; }},
        {"to-do import",
         [&](const fs::path &file) { return ReadMemoImport(MemoImportKind::TodoMemo, file.string(), log).rows; }},
    };
    for (const File &f : files) {
        const fs::path file = folder.Path() / "nul.csv";
        {
            const std::string text = "이름,휴대폰,메모\r\n" + f.line + "\r\n";
            // The enclosing block closes the stream before the readers open the same path.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << (f.cp949 ? Utf8ToCp949(text) : text);
        }
        for (const Reader &r : readers) {
            Rows rows = r.read(file);
            // A CP949 file is given as it is to the readers of bytes.
            if (f.cp949 && std::string(r.name).starts_with("Read"))
                for (auto &row : rows)
                    for (std::string &field : row)
                        field = Cp949ToUtf8(field).value_or(field);
            EXPECT_EQ(rows, Rows{f.fields}) << f.what << ", " << r.name;
        }
    }
}

// A workbook whose first sheet holds a single value is a used range of one
// cell: the spreadsheet program hands it over as a value, not as rows, so
// both imports find nothing to import, wherever on the sheet the value is.
TEST(ImportRoad, ASheetOfASingleValueGivesNoRows)
{
    TempFolder folder;
    CDailyLog log{"", "test"};
    struct Case {
        const char *what;
        SheetTable table;
        size_t nRows; // what the imports read
    };
    // In a SheetTable the second member is sheet row 1 and the third starts at row 2. Three empty
    // rows thus put the fourth on row 5, and two empty cells lead to column C. Values in A1 and B3
    // span three rows, the blank one included.
    const Case cases[] = {
        {"A1 alone", {"S", {"홍길동"}, {}, {}}, 0},
        {"C5 alone", {"S", {}, {{}, {}, {}, {"", "", "01012345678"}}, {}}, 0},
        {"a number alone", {"S", {"3.7"}, {}, {}}, 0},
        {"two values", {"S", {"홍길동", "01012345678"}, {}, {}}, 1},
        {"two values apart", {"S", {"홍길동"}, {{}, {"", "01012345678"}}, {}}, 3},
    };
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / "one.xlsx";
        std::string error;
        ASSERT_TRUE(WriteXlsx(file, c.table, &error)) << error;
        const AddressImportRead address = ReadAddressImportFile(file.string(), log);
        // Finding nothing is not a failure: the code stays 0 and the empty row list tells it.
        EXPECT_EQ(address.nResult, 0) << c.what;
        EXPECT_EQ(address.rows.size(), c.nRows) << c.what;
        EXPECT_EQ(HasImportRows(address.rows), c.nRows > 0) << c.what;
        for (const MemoImportKind kind : {MemoImportKind::CallMemo, MemoImportKind::TodoMemo}) {
            const MemoImportRead memo = ReadMemoImport(kind, file.string(), log);
            EXPECT_EQ(memo.rows.size(), c.nRows) << c.what;
            if (c.nRows == 0) {
                EXPECT_EQ(memo.strMessage, kind == MemoImportKind::TodoMemo ? "불러올 Todo메모 데이터가 없습니다."
                                                                             : "불러올 통화메모 데이터가 없습니다.")
                    << c.what;
            }
        }
    }
}

} // namespace
