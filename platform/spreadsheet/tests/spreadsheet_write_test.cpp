/*
 * Writes tables as .xlsx workbooks and CP949 .csv files into a temporary folder, then checks them
 * by reading them back with ReadSpreadsheet, by their raw bytes or by the members of the zip. A
 * table is handed over whole or row by row, where a producer pushes rows into the writer's sink.
 * The failure tests put something in the way (a missing folder, a bad table, a full disk) and
 * check the reason given. Where a target file already exists, they check that its contents
 * survive, and the count of folder entries shows up any leftover temporary file.
 */
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "TempFolder.h"
#include "TestMount.h"
#include "XlsxArchive.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each row brings its own hazard: a comma in a cell, quotation marks, a number with leading zeros
// beside a CR LF inside a cell, and a row of empty texts. Tests below count on the empty row being
// the last one: they drop it with pop_back, end() - 1 or size() - 1, and the CSV must end with it.
// Add new rows before it.
const SheetTable kTable = {
    "CallLog Sheet",
    {"이름", "전화번호", "메모"},
    {
        {"홍길동", "01012345678", "쉼표, 있음"},
        {"김철수", "0212345678", "따옴표 \"인용\""},
        {"이영희", "007", "두 줄\r\n메모"},
        {"", "", ""},
    },
    {12, 0, 30},
};

// The reader gives the header line back as an ordinary first row, so the headers go in front:
// kTable gives five rows, and data row n sits at index n + 1, counting from 0.
std::vector<std::vector<std::string>> Expected(const SheetTable &table)
{
    std::vector<std::vector<std::string>> rows = {table.headers};
    rows.insert(rows.end(), table.rows.begin(), table.rows.end());
    return rows;
}

std::string ReadBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unpacks one member of the workbook's zip. A failed read marks the test as failed but does not
// stop it, so the caller goes on with whatever contents hold and its own checks may fail too.
std::string Member(const fs::path &file, const std::string &name)
{
    const SpreadsheetLimits limits;
    XlsxArchive archive(file, limits);
    std::string contents;
    EXPECT_EQ(archive.Read(name, contents), XlsxArchive::Member::Read) << name << ": " << archive.Error();
    return contents;
}

// Returns what the command prints to its standard output. If the pipe cannot be opened the result
// is an empty string, and the closer is not run, since unique_ptr skips its deleter for null.
std::string RunCommand(const std::string &command)
{
    struct Closer {
        void operator()(FILE *pipe) const { pclose(pipe); }
    };
    std::unique_ptr<FILE, Closer> pipe(popen(command.c_str(), "r"));
    std::string output;
    std::array<char, 4096> buffer;
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr)
        output += buffer.data();
    return output;
}

// Counts files and folders directly inside the folder, without going into subfolders. A leftover
// temporary beside the target therefore raises the number.
std::size_t Entries(const fs::path &folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(SpreadsheetWriteTest, XlsxReadsBackEqualWithTextCells)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "CallLog.xlsx";
    std::string error;
    ASSERT_TRUE(WriteXlsx(file, kTable, &error)) << error;
    EXPECT_EQ(Entries(folder.Path()), 1u); // no temporary left behind

    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    // The empty last row has no cells in the workbook, so it does not come back.
    auto expected = Expected(kTable);
    expected.pop_back();
    EXPECT_EQ(read.rows, expected);

    // Other programs see a zip of the usual parts, the sheet named as given,
    // and the leading-zero numbers stored as strings, never as numbers.
    const std::string listing = RunCommand("python3 -m zipfile -l '" + file.string() + "'");
    // If python3 cannot be run the listing is empty and these checks fail; they are not skipped.
    for (const char *part : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                             "xl/sharedStrings.xml", "xl/_rels/workbook.xml.rels"})
        EXPECT_NE(listing.find(part), std::string::npos) << part << " missing from\n" << listing;
    EXPECT_NE(Member(file, "xl/workbook.xml").find(R"(name="CallLog Sheet")"), std::string::npos);
    const std::string sheet = Member(file, "xl/worksheets/sheet1.xml");
    // Row 1 of the sheet holds the headers, so B3 is the second column of the second data row,
    // 0212345678. The type t="s" marks an index into the shared strings, which is why the text
    // itself is looked for in sharedStrings.xml.
    EXPECT_NE(sheet.find(R"(<c r="B3" t="s">)"), std::string::npos) << sheet;
    // The first column has a width of 12 in kTable, so it must get a col element of its own.
    EXPECT_NE(sheet.find(R"(<col min="1" max="1" width=)"), std::string::npos) << sheet;
    const std::string strings = Member(file, "xl/sharedStrings.xml");
    for (const char *text : {"홍길동", "0212345678", "007", "따옴표 \"인용\"", "쉼표, 있음"})
        EXPECT_NE(strings.find(text), std::string::npos) << text << " missing from\n" << strings;
}

TEST(SpreadsheetWriteTest, RowsHandedOverOneAtATimeReadBackEqualAndAFailedProducerWritesNothing)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "Streamed.xlsx";
    SheetTable head = kTable;
    head.rows.clear();
    // Many more rows than the writer would hold comfortably in memory at
    // once are written through the sink as they come.
    const int kRows = 20000;
    const SheetRowProducer rows = [&](const SheetRowSink &sink) {
        for (int i = 0; i < kRows; ++i) {
            // The modulus is 3, not 4, which leaves out the empty last row: it would not come back
            // from a workbook and the row count below would be short. A false from the sink means
            // the writer takes no more, so the producer stops.
            if (!sink(kTable.rows[static_cast<size_t>(i) % (kTable.rows.size() - 1)]))
                return false;
        }
        return true;
    };
    std::string error;
    ASSERT_TRUE(WriteXlsxRows(file, head, rows, &error)) << error;
    EXPECT_EQ(Entries(folder.Path()), 1u);
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    ASSERT_EQ(read.rows.size(), static_cast<size_t>(kRows) + 1);
    const auto expected = Expected(kTable);
    EXPECT_EQ(read.rows[0], expected[0]);
    EXPECT_EQ(read.rows[1], expected[1]);
    // The last row pushed has i = 19999, and 19999 % 3 is 1, so it must equal expected[2], the
    // second data row.
    EXPECT_EQ(read.rows[kRows], expected[1 + (kRows - 1) % (kTable.rows.size() - 1)]);
    EXPECT_NE(Member(file, "xl/workbook.xml").find(R"(name="CallLog Sheet")"), std::string::npos);

    // A producer that cannot read its rows leaves the user's file as it was
    // and no temporary file behind.
    const fs::path kept = folder.Path() / "Kept.xlsx";
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the writer gets to it.
    std::ofstream(kept) << "earlier";
    error.clear();
    // One row is taken and then the producer reports failure, so the writer has already begun its
    // work when it must give up.
    EXPECT_FALSE(WriteXlsxRows(kept, head, [&](const SheetRowSink &sink) { return sink(kTable.rows[0]) && false; },
                               &error));
    // The writer itself had no fault to report: a failed producer shows only in the return value,
    // and its caller has to know the reason.
    EXPECT_TRUE(error.empty()) << error;
    std::ifstream in(kept);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier");
    // The two entries are Streamed.xlsx and Kept.xlsx.
    EXPECT_EQ(Entries(folder.Path()), 2u);
}

// A window's caller keeps its windows painted while the workbook is
// compressed into the file: the closing runs where the head says, once, and
// the file is whole when it ran on another thread.
TEST(SpreadsheetWriteTest, TheWorkbookIsClosedWhereTheHeadSaysAndReadsBackEqual)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "Closed aside.xlsx";
    SheetTable head = kTable;
    head.rows.clear();
    int nCloses = 0;
    std::thread::id closedOn;
    // The join makes the closing finish before the runner returns. It also makes closedOn, written
    // on the other thread, ready to be read here without a lock.
    const SheetCloseRunner runClose = [&](const std::function<void()> &close) {
        ++nCloses;
        std::thread aside([&] {
            closedOn = std::this_thread::get_id();
            close();
        });
        aside.join();
    };
    // The rows with texts (an empty row reads back as none).
    const std::vector<SheetRow> written(kTable.rows.begin(), kTable.rows.end() - 1);
    const SheetRowProducer rows = [&](const SheetRowSink &sink) {
        for (const SheetRow &row : written)
            if (!sink(row))
                return false;
        return true;
    };
    std::string error;
    ASSERT_TRUE(WriteXlsxRows(file, head, rows, &error, runClose)) << error;
    EXPECT_EQ(nCloses, 1);
    // A default thread id would differ from this thread's too, so this check means something only
    // together with the count above.
    EXPECT_NE(closedOn, std::this_thread::get_id());
    EXPECT_EQ(Entries(folder.Path()), 1u);
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    std::vector<std::vector<std::string>> expected = Expected(kTable);
    expected.pop_back();
    EXPECT_EQ(read.rows, expected);
}

TEST(SpreadsheetWriteTest, CsvIsCp949WithCrLfAndQuotingAndReadsBackEqual)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "CallLog.csv";
    std::string error;
    ASSERT_TRUE(WriteCsvCp949(file, kTable, &error)) << error;
    EXPECT_EQ(Entries(folder.Path()), 1u);

    // "이름" is C0 CC B8 A7 in CP949.
    const std::string expected = "\xC0\xCC\xB8\xA7,";
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // These pin, in order: a number left unquoted before a quoted memo, the CR LF, 007 with its
    // zeros, the empty row as two bare commas, a doubled quotation mark, and the end of the third
    // row, where a line break inside the quoted cell is followed by the closing quote and the
    // record's own CR LF.
    for (const char *piece : {",01012345678,\"", "\r\n", ",007,\"", "\r\n,,\r\n", "\"\"", "\r\n\xB8\xDE\xB8\xF0\"\r\n"})
        EXPECT_NE(bytes.find(piece), std::string::npos) << piece;
    EXPECT_TRUE(bytes.ends_with("\r\n,,\r\n"));

    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    // Unlike the workbook, the CSV brings the empty row back, since its two commas still stand for
    // three empty fields. Nothing is popped from the expected rows.
    EXPECT_EQ(read.rows, Expected(kTable));
}

TEST(SpreadsheetWriteTest, CsvRowsHandedOverOneAtATimeAreTheTablesBytesAndAFailedProducerWritesNothing)
{
    TempFolder folder;
    const SheetRowProducer rows = [](const SheetRowSink &sink) {
        for (const SheetRow &row : kTable.rows)
            if (!sink(row))
                return false;
        return true;
    };
    // The second pass writes over both files of the first, so the count of 2 also covers replacing
    // a file that exists.
    for (const CsvLineBreaks breaks : {CsvLineBreaks::Quoted, CsvLineBreaks::Bare}) {
        const fs::path whole = folder.Path() / "Whole.csv";
        const fs::path streamed = folder.Path() / "Streamed.csv";
        std::string error;
        ASSERT_TRUE(WriteCsvCp949(whole, kTable, &error, breaks)) << error;
        ASSERT_TRUE(WriteCsvCp949Rows(streamed, kTable.headers, rows, &error, breaks)) << error;
        EXPECT_EQ(ReadBytes(streamed), ReadBytes(whole));
        EXPECT_EQ(Entries(folder.Path()), 2u);
    }

    // A producer that cannot read its rows leaves the user's file as it was
    // and no temporary file behind; a file that cannot be made says so.
    const fs::path kept = folder.Path() / "Kept.csv";
    std::ofstream(kept) << "earlier";
    std::string error;
    EXPECT_FALSE(WriteCsvCp949Rows(kept, kTable.headers,
                                   [](const SheetRowSink &sink) { return sink(kTable.rows[0]) && false; }, &error));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(ReadBytes(kept), "earlier");
    EXPECT_EQ(Entries(folder.Path()), 3u);
    // The error was still empty after the failed producer, so the text checked next comes from
    // this call.
    EXPECT_FALSE(WriteCsvCp949Rows(folder.Path() / "missing" / "x.csv", kTable.headers, rows, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SpreadsheetWriteTest, CsvRecordQuotesOnlyWhereNeeded)
{
    struct Case {
        SheetRow fields;
        std::string quoted; // line breaks quoted
        std::string bare;   // line breaks bare, but in the last field
    };
    // A record comes without its closing CR LF. In the fourth case the bare form leaves
    // "line\nbreak" unquoted but quotes "cr\r", because that field is the last. In the fifth,
    // "c\nd, e" is quoted in both forms, as its comma needs quoting whatever the rule for line
    // breaks. No fields and two empty fields differ: an empty record against a single comma.
    const Case cases[] = {
        {{"a", "b"}, "a,b", "a,b"},
        {{"a,b"}, "\"a,b\"", "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {{"line\nbreak", "cr\r"}, "\"line\nbreak\",\"cr\r\"", "line\nbreak,\"cr\r\""},
        {{"a\r\nb", "c\nd, e", "1"}, "\"a\r\nb\",\"c\nd, e\",1", "a\r\nb,\"c\nd, e\",1"},
        {{"", ""}, ",", ","},
        {{}, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CsvRecord(c.fields), c.quoted);
        EXPECT_EQ(CsvRecord(c.fields, CsvLineBreaks::Bare), c.bare);
    }
}

TEST(SpreadsheetWriteTest, FailureKeepsTheOldFileAndLeavesNoTemporary)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "CallLog.xlsx";
    std::ofstream(file) << "old";
    SheetTable badName = kTable;
    badName.strSheetName = "a/b"; // a character no sheet name may hold
    SheetTable longCell = kTable;
    // An .xlsx cell holds at most 32767 characters, so 40000 must be refused, not cut short.
    longCell.rows[0][0] = std::string(40000, 'x');
    for (const SheetTable &table : {badName, longCell}) {
        std::string error;
        EXPECT_FALSE(WriteXlsx(file, table, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadBytes(file), "old");
        EXPECT_EQ(Entries(folder.Path()), 1u);
    }
    std::string error;
    EXPECT_FALSE(WriteCsvCp949(folder.Path() / "missing" / "x.csv", kTable, &error));
    EXPECT_FALSE(error.empty());
}

namespace {

// Rows of texts that pack badly, far more than the small disk holds.
SheetTable LargeTable()
{
    SheetTable table = kTable;
    // The fixed seed gives the same texts on every run, so the size of the files does not vary.
    std::mt19937 random(7);
    const char digits[] = "0123456789abcdef";
    for (int r = 0; r < 2000; ++r) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += digits[random() % 16];
        // The same text fills all three cells, which a workbook's shared strings may store once.
        // Even so, 40 hex digits carry 20 bytes of information, so 2000 different texts cannot
        // pack below about 40000 bytes, well over the 16k disk.
        table.rows.push_back({text, text, text});
    }
    return table;
}

// The text without the file's quoted name: what is left must be Korean.
bool NamesNothingInLatinLetters(std::string text, const std::string &fileName)
{
    // Only the bare file name in single quotes is taken out, and only its first occurrence. A text
    // that showed the whole path, or the name a second time, would keep its Latin letters and be
    // caught.
    const std::string quoted = "'" + fileName + "'";
    if (const size_t at = text.find(quoted); at != std::string::npos)
        text.erase(at, quoted.size());
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return false;
    return true;
}

} // namespace

// Every reason a writer gives reaches the user's box: it says in Korean
// what went wrong, naming the file, and nothing of the library's or the
// system's English.
TEST(SpreadsheetWriteTest, EachFailureIsToldInKorean)
{
    TempFolder folder;
    const fs::path missing = folder.Path() / "missing" / "x.xlsx";
    const fs::path aFolder = folder.Path() / "taken.xlsx";
    fs::create_directories(aFolder);
    SheetTable badName = kTable;
    badName.strSheetName = "a/b";
    SheetTable longCell = kTable;
    longCell.rows[0][0] = std::string(40000, 'x');
    // With the header row the sheet would need 1048577 rows, one more than the 1048576 an .xlsx
    // sheet can hold. The producer returns true even when the sink refuses a row, so the failure
    // reported is the writer's own and not the producer's.
    const SheetRowProducer tooManyRows = [](const SheetRowSink &sink) {
        for (int i = 0; i < 1048576; ++i)
            if (!sink({}))
                return true;
        return true;
    };
    // A disk full after a few blocks.
    const TestMount smallDisk(folder.Path() / "small", 0, "size=16k,mode=0700");
    // Both mounts are declared after the temporary folder, so they are destroyed before it.
    const TestMount readOnly(folder.Path() / "readonly", MS_RDONLY, "size=4k");
    const fs::path refused = folder.Path() / "readonly" / "x.xlsx";
    const fs::path full = folder.Path() / "small" / "full.xlsx";
    const fs::path fullCsv = folder.Path() / "small" / "full.csv";

    struct Case {
        const char *what;
        std::function<bool(std::string *)> write;
        fs::path file;
        SheetWriteFailure failure;
        // The mount this case depends on, or null for a case that runs anywhere.
        const TestMount *needs = nullptr;
    };
    const Case cases[] = {
        {"workbook in a missing folder", [&](std::string *e) { return WriteXlsx(missing, kTable, e); }, missing,
         SheetWriteFailure::CannotMakeFile},
        {"CSV in a missing folder",
         [&](std::string *e) { return WriteCsvCp949(missing.parent_path() / "x.csv", kTable, e); },
         missing.parent_path() / "x.csv", SheetWriteFailure::CannotMakeFile},
        {"workbook over a folder", [&](std::string *e) { return WriteXlsx(aFolder, kTable, e); }, aFolder,
         SheetWriteFailure::CannotRename},
        {"CSV over a folder", [&](std::string *e) { return WriteCsvCp949(aFolder, kTable, e); }, aFolder,
         SheetWriteFailure::CannotRename},
        {"a cell too long", [&](std::string *e) { return WriteXlsx(folder.Path() / "a.xlsx", longCell, e); },
         folder.Path() / "a.xlsx", SheetWriteFailure::CellTooLong},
        {"a sheet name refused", [&](std::string *e) { return WriteXlsx(folder.Path() / "b.xlsx", badName, e); },
         folder.Path() / "b.xlsx", SheetWriteFailure::WorkbookRefused},
        {"more rows than a sheet",
         [&](std::string *e) { return WriteXlsxRows(folder.Path() / "c.xlsx", kTable, tooManyRows, e); },
         folder.Path() / "c.xlsx", SheetWriteFailure::TooManyRows},
        {"workbook on a full disk", [&](std::string *e) { return WriteXlsx(full, LargeTable(), e); }, full,
         SheetWriteFailure::DiskFull, &smallDisk},
        {"CSV on a full disk", [&](std::string *e) { return WriteCsvCp949(fullCsv, LargeTable(), e); }, fullCsv,
         SheetWriteFailure::DiskFull, &smallDisk},
        {"workbook in a read-only folder", [&](std::string *e) { return WriteXlsx(refused, kTable, e); }, refused,
         SheetWriteFailure::CannotMakeFile, &readOnly},
    };
    for (const Case &c : cases) {
        // Mounting may not be permitted where the tests run. Such a case is printed and passed
        // over, so a passing run does not prove that the disk cases were tried.
        if (c.needs != nullptr && !c.needs->Mounted()) {
            std::printf("no mount here (%s): %s left out\n", std::strerror(c.needs->Error()), c.what);
            continue;
        }
        std::string error;
        EXPECT_FALSE(c.write(&error)) << c.what;
        // The whole text must match, so a writer that fails for another reason, or names another
        // file, is caught as well.
        EXPECT_EQ(error, SheetWriteFailureText(c.failure, c.file)) << c.what;
    }

    // This list also covers CannotWrite and NoWorkbookModule, which no case above brings about. A
    // new failure has to be added here by hand.
    const SheetWriteFailure all[] = {
        SheetWriteFailure::CannotMakeFile, SheetWriteFailure::CannotWrite,      SheetWriteFailure::DiskFull,
        SheetWriteFailure::CannotRename,   SheetWriteFailure::NoWorkbookModule, SheetWriteFailure::TooManyRows,
        SheetWriteFailure::CellTooLong,    SheetWriteFailure::WorkbookRefused,
    };
    for (const SheetWriteFailure failure : all) {
        const std::string text = SheetWriteFailureText(failure, "/home/u/Book.xlsx");
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(NamesNothingInLatinLetters(text, "Book.xlsx")) << text;
    }
    // The letter check also passes for a text that names no file at all, so the quoted name is
    // looked for separately.
    EXPECT_NE(SheetWriteFailureText(SheetWriteFailure::CannotMakeFile, "/home/u/Book.xlsx").find("'Book.xlsx'"),
              std::string::npos);
}
