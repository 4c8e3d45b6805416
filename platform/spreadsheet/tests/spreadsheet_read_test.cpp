#include "PlainNumber.h"
#include "SerialDate.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "TempFolder.h"
#include "TestXls.h"
#include "TestZip.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

void WriteBytes(const fs::path &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

TEST(SpreadsheetReadTest, KindFollowsTheExtension)
{
    struct Case {
        const char *name;
        SpreadsheetKind kind;
    };
    const Case cases[] = {
        {"a.csv", SpreadsheetKind::Csv},     {"a.XLS", SpreadsheetKind::Xls},    {"b.Xlsx", SpreadsheetKind::Xlsx},
        {"a.txt", SpreadsheetKind::Unknown}, {"xlsx", SpreadsheetKind::Unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpreadsheetKindOf(c.name), c.kind) << c.name;
}

TEST(SpreadsheetReadTest, NumbersInTheirPlainForm)
{
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {1012345678, "1012345678"},
        {3.5, "3.5"},
        {0, "0"},
        {-42, "-42"},
        {821012345678, "821012345678"},
        {0.1, "0.1"},
        {1e20, "100000000000000000000"},
        {1.5e-7, "0.00000015"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlainNumber(c.value), c.text);
}

TEST(SpreadsheetReadTest, XlsFirstSheetWithPlainNumbers)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "주소록.xls";
    ASSERT_TRUE(WriteTestXls(file, {
                                       {std::string("이름"), std::string("전화번호"), std::string("순번")},
                                       {std::string("홍길동"), 1012345678.0, 7},
                                       {std::string("김철수"), 3.5},
                                       {std::string("국제"), 821012345678.0, -3},
                                   }));
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    const Rows expected = {
        {"이름", "전화번호", "순번"},
        {"홍길동", "1012345678", "7"},
        {"김철수", "3.5", ""},
        {"국제", "821012345678", "-3"},
    };
    EXPECT_EQ(read.rows, expected);
}

TEST(SpreadsheetReadTest, XlsxCellsByReferenceWithRichTextBooleansAndNumbers)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "book.xlsx";
    const std::string strings = "<si><t>이름</t></si>"
                                "<si><r><t>굵은 </t></r><r><rPr/><t>글씨</t></r><rPh><t>ふりがな</t></rPh></si>";
    const std::string sheet = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
                              R"(<row r="3"><c r="B3"><v>1.012345678E9</v></c><c r="C3" t="b"><v>1</v></c>)"
                              R"(<c r="D3" t="inlineStr"><is><t xml:space="preserve"> 앞뒤 </t></is></c>)"
                              R"(<c r="E3" s="2"/></row>)"
                              R"(<row r="4"><c r="A4" t="str"><v>010</v></c><c r="B4"><v>2.5</v></c></row>)";
    ASSERT_TRUE(WriteTestZip(file, TestWorkbook(sheet, strings)));
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    const Rows expected = {
        {"이름", "", "굵은 글씨", ""},
        {"", "", "", ""},
        {"", "1012345678", "TRUE", " 앞뒤 "},
        {"010", "2.5", "", ""},
    };
    EXPECT_EQ(read.rows, expected);
}

TEST(SpreadsheetReadTest, SerialDatesAsTheXlsReaderWritesThem)
{
    struct Case {
        double serial;
        SerialDateKind kind;
        bool b1904;
        const char *text;
    };
    const Case cases[] = {
        {45000, SerialDateKind::Date, false, "2023-03-15"},
        {1, SerialDateKind::Date, false, "1900-01-01"},
        {60, SerialDateKind::Date, false, "1900-02-29"},
        {61, SerialDateKind::Date, false, "1900-03-01"},
        {1, SerialDateKind::Date, true, "1904-01-02"},
        {45000.75, SerialDateKind::DateTime, false, "2023-03-15 18:00:00"},
        {0.5000001, SerialDateKind::Time, false, "12:00:00"},
        {45000, SerialDateKind::None, false, ""},
        {-1, SerialDateKind::Date, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SerialDateText(c.serial, c.kind, c.b1904), c.text) << c.serial;

    struct Format {
        unsigned id;
        const char *code;
        SerialDateKind kind;
    };
    const Format formats[] = {
        {14, "", SerialDateKind::Date},
        {22, "", SerialDateKind::DateTime},
        {21, "", SerialDateKind::Time},
        {31, "", SerialDateKind::Date}, // the Korean locale's yyyy"년" mm"월" dd"일"
        {0, "", SerialDateKind::None},
        {49, "", SerialDateKind::None},
        {164, "yyyy-mm-dd hh:mm", SerialDateKind::DateTime},
        {165, "[$-412]yyyy\"년\" m\"월\"", SerialDateKind::Date},
        {166, "h:mm", SerialDateKind::Time},
        {167, "#,##0\"일\"", SerialDateKind::None},
        {168, "[Red]0.00;\"d\"", SerialDateKind::None},
    };
    for (const Format &f : formats)
        EXPECT_EQ(SerialDateKindOfFormat(f.id, f.code), f.kind) << f.id << " " << f.code;
}

TEST(SpreadsheetReadTest, XlsxDatesWhereTheCellStyleSaysSo)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "dates.xlsx";
    const std::string styles =
        R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy/mm/dd"/></numFmts>)"
        R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="22"/></cellXfs>)";
    const std::string sheet = R"(<row r="1"><c r="A1"><v>45000</v></c><c r="B1" s="0"><v>45000</v></c>)"
                              R"(<c r="C1" s="1"><v>45000</v></c><c r="D1" s="2"><v>45000.25</v></c>)"
                              R"(<c r="E1" s="9"><v>45000</v></c></row>)";
    ASSERT_TRUE(WriteTestZip(file, TestWorkbook(sheet, "", styles)));
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    const Rows expected = {{"45000", "45000", "2023-03-15", "2023-03-15 06:00:00", "45000"}};
    EXPECT_EQ(read.rows, expected);
}

TEST(SpreadsheetReadTest, CsvRowsPaddedToTheWidest)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "list.csv";
    WriteBytes(file, "a\r\nb,\"c\r\nd\",e\r\n\r\n\xC0\xCC\xB8\xA7,1");
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    const Rows expected = {{"a", "", ""}, {"b", "c\r\nd", "e"}, {"", "", ""}, {"이름", "1", ""}};
    EXPECT_EQ(read.rows, expected);
}

TEST(SpreadsheetReadTest, HostileOrBrokenFilesGiveAReasonAndNoRows)
{
    TempFolder folder;
    SpreadsheetLimits small;
    small.nMaxUncompressedBytes = 4000;
    small.nMaxZipEntries = 8;
    small.nMaxCellBytes = 50;
    small.nMaxRows = 3;
    small.nMaxColumns = 3;
    small.nMaxFileBytes = 100000;

    const std::string cell = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row>)";
    const std::string bigStrings = "<si><t>" + std::string(5000, 'a') + "</t></si>";
    // Each part within the budget on its own, but not together.
    const std::string halfStrings = "<si><t>" + std::string(2500, 'a') + "</t></si>";
    const std::string halfSheet = R"(<row r="1"><c r="A1"><v>1</v></c></row>)" + std::string(2500, ' ');
    std::vector<TestZipMember> liar = TestWorkbook(cell, bigStrings);
    liar.back().declaredSize = 10;
    std::vector<TestZipMember> manyEntries = TestWorkbook(cell);
    for (int i = 0; i < 10; ++i)
        manyEntries.push_back({"extra" + std::to_string(i), "x", {}});
    const std::string bigCell =
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + std::string(51, 'x') + "</t></is></c></row>";

    struct Case {
        const char *name;
        std::vector<TestZipMember> zip; // when empty, bytes is the file
        std::string bytes;
        const char *reason;
    };
    const Case cases[] = {
        {"declares-too-much.xlsx", TestWorkbook(cell, bigStrings), "", "uncompressed contents larger"},
        {"parts-too-much-together.xlsx", TestWorkbook(halfSheet, halfStrings), "", "uncompressed contents larger"},
        {"inflates-beyond-its-size.xlsx", liar, "", "damaged zip entry"},
        {"too-many-entries.xlsx", manyEntries, "", "more zip entries"},
        {"big-cell.xlsx", TestWorkbook(bigCell), "", "a cell longer"},
        {"far-column.xlsx", TestWorkbook(R"(<row r="1"><c r="D1"><v>1</v></c></row>)"), "", "more columns"},
        {"far-row.xlsx", TestWorkbook(R"(<row r="4"><c r="A4"><v>1</v></c></row>)"), "", "more rows"},
        {"bad-string-index.xlsx", TestWorkbook(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"), "",
         "shared string"},
        {"bad-xml.xlsx", TestWorkbook("<row><c>"), "", "not well-formed"},
        {"no-workbook.xlsx", {{"a.txt", "a", {}}}, "", "has no xl/workbook.xml"},
        {"not-a-zip.xlsx", {}, "this is plain text, not a zip archive", "not a zip"},
        {"not-an-xls.xls", {}, std::string(600, 'x'), "not a readable .xls"},
        {"too-large.csv", {}, std::string(100001, 'a'), "file larger"},
        {"many-rows.csv", {}, "1\r\n2\r\n3\r\n4\r\n", "more rows"},
        {"open-quote.csv", {}, "a,\"b\r\n", "not closed"},
        {"not-cp949.csv", {}, "\xFF\xFF", "not CP949"},
        {"list.txt", {}, "a", "not a .csv"},
    };
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / c.name;
        if (c.zip.empty())
            WriteBytes(file, c.bytes);
        else
            ASSERT_TRUE(WriteTestZip(file, c.zip)) << c.name;
        const SpreadsheetRows read = ReadSpreadsheet(file, small);
        EXPECT_NE(read.strError.find(c.reason), std::string::npos) << c.name << ": " << read.strError;
        EXPECT_TRUE(read.rows.empty()) << c.name;
    }
}

TEST(SpreadsheetReadTest, XlsDeclaringMoreThanTheLimitsIsRefusedBeforeItsCells)
{
    TempFolder folder;
    SpreadsheetLimits few;
    few.nMaxRows = 3;
    few.nMaxColumns = 3;
    struct Case {
        std::uint32_t rows;
        std::uint16_t cols;
        SpreadsheetLimits limits;
    };
    // The last: within the rows and columns, but a cell for each of 65536 x
    // 256 places is more memory than the budget for unpacked contents.
    SpreadsheetLimits smallBudget;
    smallBudget.nMaxUncompressedBytes = 1u << 20;
    const Case cases[] = {{4, 1, few}, {1, 4, few}, {65536, 256, smallBudget}};
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / "wide.xls";
        ASSERT_TRUE(WriteTestXls(file, {{std::string("a")}}, c.rows, c.cols));
        const SpreadsheetRows read = ReadSpreadsheet(file, c.limits);
        EXPECT_NE(read.strError.find("over the limits"), std::string::npos) << c.rows << "x" << c.cols;
        EXPECT_TRUE(read.rows.empty());
    }
}

TEST(SpreadsheetReadTest, TruncatedFilesGiveAReasonAndNoRows)
{
    TempFolder folder;
    const SheetTable table = {"S", {"이름"}, {{"홍길동"}, {"김철수"}}, {}};
    const fs::path whole = folder.Path() / "whole.xlsx";
    std::string error;
    ASSERT_TRUE(WriteXlsx(whole, table, &error)) << error;
    const fs::path xls = folder.Path() / "whole.xls";
    ASSERT_TRUE(WriteTestXls(xls, {{std::string("이름")}, {std::string("홍길동")}}));
    for (const fs::path &source : {whole, xls}) {
        const std::uintmax_t size = fs::file_size(source);
        for (std::uintmax_t keep : {size / 3, size - 30}) {
            const fs::path cut = folder.Path() / ("cut" + source.extension().string());
            fs::copy_file(source, cut, fs::copy_options::overwrite_existing);
            fs::resize_file(cut, keep);
            const SpreadsheetRows read = ReadSpreadsheet(cut);
            EXPECT_FALSE(read.Ok()) << source << " cut to " << keep;
            EXPECT_TRUE(read.rows.empty());
        }
    }
}

TEST(SpreadsheetReadTest, XlsWithADamagedCompoundFileIsRefusedBeforeFreexlReadsIt)
{
    TempFolder folder;
    const fs::path good = folder.Path() / "good.xls";
    ASSERT_TRUE(WriteTestXls(good, {{std::string("이름")}, {std::string("홍길동")}}));
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto le32 = [&bytes](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    const auto patched = [&bytes](std::size_t at, std::initializer_list<std::uint8_t> values) {
        std::string copy = bytes;
        for (const std::uint8_t v : values)
            copy[at++] = static_cast<char>(v);
        return copy;
    };
    const std::uint32_t dirSector = le32(0x30);
    const std::size_t dirAt = (std::size_t{dirSector} + 1) * 512;
    const std::size_t fatAt = (std::size_t{le32(0x4C)} + 1) * 512;
    struct Case {
        const char *what;
        std::string bytes;
        const char *reason;
    };
    const Case cases[] = {
        // freexl would read 65535 bytes of name from an entry that holds 64.
        {"a root entry's name of 65535 bytes", patched(dirAt + 64, {0xFF, 0xFF}), "name longer than its room"},
        {"a later entry's name of 66 bytes", patched(dirAt + 128 + 64, {66, 0}), "name longer than its room"},
        {"a directory beyond the file", patched(0x30, {0x00, 0x10, 0, 0}), "directory that cannot be followed"},
        {"a directory chain that loops", patched(fatAt + 4 * dirSector, {std::uint8_t(dirSector), 0, 0, 0}),
         "directory that cannot be followed"},
        {"a sector size of 1024", patched(0x1E, {10, 0}), "sector size"},
        {"more allocation sectors than the file has", patched(0x2C, {0xFF, 0xFF, 0, 0}), "larger than the file"},
        {"an allocation sector beyond the file", patched(0x4C, {0x00, 0x10, 0, 0}), "cannot be read"},
    };
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / "damaged.xls";
        WriteBytes(file, c.bytes);
        const SpreadsheetRows read = ReadSpreadsheet(file);
        EXPECT_NE(read.strError.find(c.reason), std::string::npos) << c.what << ": " << read.strError;
        EXPECT_TRUE(read.rows.empty()) << c.what;
    }
    const SpreadsheetRows read = ReadSpreadsheet(good);
    ASSERT_TRUE(read.Ok()) << read.strError;
    EXPECT_EQ(read.rows, (Rows{{"이름"}, {"홍길동"}}));
}
