/*
 * Writes small .csv, .xls and .xlsx files into a temporary folder, reads them back with
 * ReadSpreadsheet, and compares the rows, or a piece of the refusal text, with what is expected.
 * The extension chooses the reader, so test file names matter as much as their bytes. Good input
 * must give a rectangular table of texts, with short rows padded and skipped places empty. Refused
 * input must give a reason and no rows. The .xls cases start from a workbook the test writer makes
 * and then change its declared size, its header bytes or its records.
 */
#include "SheetCellText.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "TempFolder.h"
#include "TestXls.h"
#include "TestZip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Binary mode keeps each CR LF as given. The stream is a temporary, so it is flushed and closed
// when the statement ends, and a read that follows sees the whole file.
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
    // The letter case of the extension does not count, as "a.XLS" and "b.Xlsx" show. A bare "xlsx"
    // has no dot, so it is a name without an extension and its kind is Unknown.
    const Case cases[] = {
        {"a.csv", SpreadsheetKind::Csv},     {"a.XLS", SpreadsheetKind::Xls},    {"b.Xlsx", SpreadsheetKind::Xlsx},
        {"a.txt", SpreadsheetKind::Unknown}, {"xlsx", SpreadsheetKind::Unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpreadsheetKindOf(c.name), c.kind) << c.name;
}

TEST(SpreadsheetReadTest, CellsReadAsTheSheetsUnformattedValues)
{
    struct Number {
        double value;
        const char *text;
    };
    // Numbers become whole-number text without exponent or separators. 1e20 is beyond the range of
    // a 64-bit integer, so a conversion through one would break that row, while 3.5 and 2.5
    // together pin the rounding: 4 and 2, not 4 and 3.
    const Number numbers[] = {
        {1012345678, "1012345678"},
        {3.7, "4"},
        {3.5, "4"},
        {2.5, "2"}, // "%1.0f" rounds a half to the even neighbour
        {0.1, "0"},
        {0, "0"},
        {-42, "-42"},
        {821012345678, "821012345678"},
        {1e20, "100000000000000000000"},
        {45000.75, "45001"},
    };
    for (const Number &n : numbers)
        EXPECT_EQ(SheetNumberText(n.value), n.text) << n.value;
    // A value that is not a number gives an empty cell instead of the "nan" that printf formatting
    // would produce.
    EXPECT_EQ(SheetNumberText(std::nan("")), "");

    struct Text {
        const char *cell;
        const char *text;
    };
    // White space is cut from the end only, line breaks and tabs included. Leading blanks stay,
    // and a cell of nothing but blanks becomes empty.
    const Text texts[] = {
        {"홍길동", "홍길동"}, {" 앞뒤 ", " 앞뒤"}, {"줄\r\n\t ", "줄"}, {"   ", ""}, {"", ""},
    };
    for (const Text &t : texts)
        EXPECT_EQ(SheetTextCell(t.cell), t.text) << t.cell;

    struct Date {
        const char *text;
        bool b1904;
        // The day number, with the time as a fraction of a day; nullopt when the text is not
        // accepted as a date.
        std::optional<double> serial;
    };
    // The 1900 system counts a 29 February 1900 that never existed, so 28 February is 59, the
    // false day is 60 and 1 March is 61. In the 1904 system 1 January 1904 is day 0, which makes 2
    // January 1. A time alone gives just its fraction: 12:00:00 is 0.5. Day 0 is the earliest
    // accepted, so 1899-12-30 gives nothing.
    const Date dates[] = {
        {"2023-03-15", false, 45000},
        {"1900-01-01", false, 1},
        {"1900-02-28", false, 59},
        {"1900-02-29", false, 60},
        {"1900-03-01", false, 61},
        {"1904-01-02", true, 1},
        {"2023-03-15 18:00:00", false, 45000.75},
        {"2023-03-15T06:00:00.000Z", false, 45000.25},
        {"12:00:00", false, 0.5},
        {"2023-13-01", false, std::nullopt},
        {"15/03/2023", false, std::nullopt},
        {"1899-12-31", false, 0},
        {"1899-12-30", false, std::nullopt},
    };
    // Exact comparison of doubles works here because the fractions used, 0.25, 0.5 and 0.75, have
    // exact binary forms. A time such as 08:00:00 would need a tolerance.
    for (const Date &d : dates)
        EXPECT_EQ(SerialOfDateText(d.text, d.b1904), d.serial) << d.text;
}

TEST(SpreadsheetReadTest, XlsCellsAsTheSheetsValuesWithBooleansAndErrorsEmpty)
{
    TempFolder folder;
    // The last row has three cells under a heading of six, so it also tests the padding.
    const std::vector<std::vector<TestXlsCell>> cells = {
        {std::string("이름"), std::string("전화번호"), std::string("순번"), std::string("참"), std::string("오류"),
         std::string("생일")},
        {std::string("홍길동  "), 1012345678.0, 7, TestXlsBool{true}, TestXlsError{0x07}, TestXlsDate{45000.0}},
        {std::string("김철수"), 3.7, 0, TestXlsBool{false}, TestXlsError{0x2A}, TestXlsDate{45000.75}},
        {std::string(" 국제"), 821012345678.0, -3},
    };
    // Numbers and dates pass through the same rounding: 3.7 gives "4" and day 45000.75 gives
    // "45001". True and false both come out empty, so a boolean cannot be told from a blank cell.
    const Rows expected = {
        {"이름", "전화번호", "순번", "참", "오류", "생일"},
        {"홍길동", "1012345678", "7", "", "", "45000"},
        {"김철수", "4", "0", "", "", "45001"},
        {" 국제", "821012345678", "-3", "", "", ""},
    };
    // Writers keep a small workbook stream in the compound file's mini
    // stream; a larger one lies in ordinary sectors.
    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "mini stream" : "ordinary sectors");
        const fs::path file = folder.Path() / "주소록.xls";
        TestXlsOptions options;
        options.miniStream = mini;
        ASSERT_TRUE(WriteTestXls(file, cells, options));
        const SpreadsheetRows read = ReadSpreadsheet(file);
        ASSERT_TRUE(read.Ok()) << read.strError;
        EXPECT_EQ(read.rows, expected);
    }
    // The same day would be 1463 in the 1900 system. Expecting "1" shows that the reader hands
    // over the stored number without shifting it between date systems.
    TestXlsOptions on1904;
    on1904.date1904 = true;
    const fs::path file = folder.Path() / "1904.xls";
    ASSERT_TRUE(WriteTestXls(file, {{TestXlsDate{1.0}}}, on1904));
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    EXPECT_EQ(read.rows, Rows{{"1"}}) << "a day number of the workbook's own date system";
}

TEST(SpreadsheetReadTest, XlsxCellsAsTheSheetsValuesWithBooleansAndErrorsEmpty)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "book.xlsx";
    // The second string joins its formatted runs and leaves out the phonetic text in rPh. In the
    // third, _x000D_ becomes a carriage return, while _x005F_ becomes an underscore that is not
    // scanned again, so the characters "_x000A_" remain as text instead of turning into a line
    // feed.
    const std::string strings = "<si><t>이름  </t></si>"
                                "<si><r><t>굵은 </t></r><r><rPr/><t>글씨</t></r><rPh><t>ふりがな</t></rPh></si>"
                                "<si><t>_x000D_줄_x005F_x000A_</t></si>";
    // Cells are placed by their references, not by their order: B1 and the whole of row 2 are
    // absent and must appear as gaps. Column F, used in rows 3 and 4, sets the width of six. E3
    // has a style but no value, and F3 has a formula whose cached result is an error; both read as
    // empty.
    const std::string sheet = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
                              R"(<row r="3"><c r="B3"><v>1.012345678E9</v></c><c r="C3" t="b"><v>1</v></c>)"
                              R"(<c r="D3" t="inlineStr"><is><t xml:space="preserve"> 앞뒤 </t></is></c>)"
                              R"(<c r="E3" s="2"/><c r="F3" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>)"
                              R"(<row r="4"><c r="A4" t="str"><f>A1</f><v>010 </v></c><c r="B4"><v>2.5</v></c>)"
                              R"(<c r="C4" s="1"><v>45000.75</v></c><c r="D4" t="d"><v>2023-03-15T06:00:00</v></c>)"
                              R"(<c r="E4" t="s"><v>2</v></c><c r="F4"><v>3.7</v></c></row>)";
    ASSERT_TRUE(WriteTestZip(file, TestWorkbook(sheet, strings)));
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    // "010" keeps its leading zero because A4 is a formula with a text result, not a number. D4 is
    // a date text of serial 45000.25, which rounds to 45000. The carriage return in E4 survives
    // because it stands at the start, where nothing is trimmed.
    const Rows expected = {
        {"이름", "", "굵은 글씨", "", "", ""},
        {"", "", "", "", "", ""},
        {"", "1012345678", "", " 앞뒤", "", ""},
        {"010", "2", "45001", "45000", "\r줄_x000A_", "4"},
    };
    EXPECT_EQ(read.rows, expected);
}

// A sheet's text may carry a NUL: an .xlsx writes it "_x0000_", an .xls as a
// character of its text. The cell's text ends there, as a field of a
// comma-separated file does.
TEST(SpreadsheetReadTest, ACellsTextEndsAtItsNul)
{
    TempFolder folder;
    // Built by length, since a NUL inside a plain literal would end the text when it is turned
    // into a std::string.
    const std::string nul(1, '\0');
    const fs::path xlsx = folder.Path() / "nul.xlsx";
    const std::string strings = "<si><t>앞_x0000_뒤</t></si>";
    // A1 and D1 use the same shared string, so the cut must hold for each use of it. B1 starts
    // with the NUL and becomes empty. In C1 the blank after the NUL goes with the rest of the
    // text.
    const std::string sheet = R"(<row r="1"><c r="A1" t="s"><v>0</v></c>)"
                              R"(<c r="B1" t="inlineStr"><is><t>_x0000_뒤</t></is></c>)"
                              R"(<c r="C1" t="str"><f>A1</f><v>끝_x0000_ </v></c><c r="D1" t="s"><v>0</v></c></row>)";
    ASSERT_TRUE(WriteTestZip(xlsx, TestWorkbook(sheet, strings)));
    const SpreadsheetRows fromXlsx = ReadSpreadsheet(xlsx);
    ASSERT_TRUE(fromXlsx.Ok()) << fromXlsx.strError;
    EXPECT_EQ(fromXlsx.rows, (Rows{{"앞", "", "끝", "앞"}}));

    const fs::path xls = folder.Path() / "nul.xls";
    ASSERT_TRUE(WriteTestXls(xls, {{std::string("앞" + nul + "뒤"), std::string("옆")}}));
    const SpreadsheetRows fromXls = ReadSpreadsheet(xls);
    ASSERT_TRUE(fromXls.Ok()) << fromXls.strError;
    EXPECT_EQ(fromXls.rows, (Rows{{"앞", "옆"}}));
}

TEST(SpreadsheetReadTest, XlsxPartsStreamWhateverTheirPiecesAndMarkup)
{
    // Prefixed elements, comments, CDATA and references, and a declaration.
    TempFolder folder;
    const fs::path file = folder.Path() / "prefixed.xlsx";
    // The test relies on the order in which TestWorkbook lists its members: index 2 is the
    // worksheet, which is replaced as a whole below.
    std::vector<TestZipMember> members = TestWorkbook("");
    // The element names must match despite the x: prefix, and the <row> inside the comment must
    // not open a row. The two numeric references, one hexadecimal and one decimal, spell 한글.
    // Inside CDATA "&amp;" is plain text and stays undecoded, so the cell ends in "<<c>&amp;".
    // Only B2 is given, hence the empty first row and the empty A2.
    members[2].data = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                      R"(<!-- a comment with <row> in it --><x:sheetData>)"
                      R"(<x:row r='2'><x:c r="B2" t="inlineStr"><x:is><x:t>a&amp;b &#xD55C;&#44544; &lt;)"
                      R"(<![CDATA[<c>&amp;]]></x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>)";
    ASSERT_TRUE(WriteTestZip(file, members));
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    EXPECT_EQ(read.rows, (Rows{{"", ""}, {"", "a&b 한글 <<c>&amp;"}}));
}

TEST(SpreadsheetReadTest, CsvRowsPaddedToTheWidest)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "list.csv";
    // The quoted line break belongs to its field, and the blank line counts as a row. The last
    // record has no line break after it but is still read. Its first four bytes are 이름 in CP949.
    WriteBytes(file, "a\r\nb,\"c\r\nd\",e\r\n\r\n\xC0\xCC\xB8\xA7,1");
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    const Rows expected = {{"a", "", ""}, {"b", "c\r\nd", "e"}, {"", "", ""}, {"이름", "1", ""}};
    EXPECT_EQ(read.rows, expected);
}

TEST(SpreadsheetReadTest, HostileOrBrokenFilesGiveAReasonAndNoRows)
{
    TempFolder folder;
    // Limits low enough for tiny files to cross. A case has to reach its own limit before another
    // one refuses it, so changing a number here can change the reason that other cases report.
    SpreadsheetLimits small;
    small.nMaxUncompressedBytes = 4000;
    small.nMaxCells = 8;
    small.nMaxTextBytes = 100;
    small.nMaxXmlPartBytes = 1000;
    small.nMaxZipEntries = 8;
    small.nMaxCellBytes = 50;
    small.nMaxRows = 3;
    small.nMaxColumns = 3;
    small.nMaxFileBytes = 100000;

    const std::string cell = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row>)";
    // These 5000 bytes exceed the budget of 4000 and also the cell length of 50. The expected
    // reason is the budget, so the declared sizes must be added up before the strings are parsed.
    const std::string bigStrings = "<si><t>" + std::string(5000, 'a') + "</t></si>";
    // Each part within the budget on its own, but not together.
    const std::string halfStrings = "<si><t>" + std::string(2500, 'a') + "</t></si>";
    // White space after the row adds size but no cells. With the strings it makes over 5000 bytes
    // against 4000.
    const std::string halfSheet = R"(<row r="1"><c r="A1"><v>1</v></c></row>)" + std::string(2500, ' ');
    // The declared size of 10 gets the archive past the budget check, so the refusal has to come
    // when the member unpacks to more than it declared.
    std::vector<TestZipMember> liar = TestWorkbook(cell, bigStrings);
    liar.back().declaredSize = 10;
    std::vector<TestZipMember> manyEntries = TestWorkbook(cell);
    for (int i = 0; i < 10; ++i)
        manyEntries.push_back({"extra" + std::to_string(i), "x", {}});
    // One byte over the cell limit of 50.
    const std::string bigCell =
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + std::string(51, 'x') + "</t></is></c></row>";

    std::vector<TestZipMember> doctype = TestWorkbook(cell);
    doctype[2].data = R"(<!DOCTYPE w [<!ENTITY a "aaaa">]><worksheet><sheetData/></worksheet>)";
    // Three texts of 40 bytes fit the cell limit of 50 and the three columns, but their sum of 120
    // passes the text limit of 100. The cells carry no references, so they take successive places.
    std::string muchText;
    for (int c = 0; c < 3; ++c)
        muchText += R"(<c t="inlineStr"><is><t>)" + std::string(40, 'x') + "</t></is></c>";
    muchText = "<row>" + muchText + "</row>";
    // Nine strings, one more than the eight cells a sheet may have under these limits.
    std::string manyStrings;
    for (int i = 0; i < 9; ++i)
        manyStrings += "<si><t>s</t></si>";
    std::vector<TestZipMember> bigWorkbook = TestWorkbook(cell);
    // The filler goes inside a comment before the closing tag, so the part stays well-formed and
    // only its size, now above 1000 bytes, can be the cause of refusal.
    bigWorkbook[0].data.insert(bigWorkbook[0].data.size() - std::string("</workbook>").size(),
                               "<!--" + std::string(1000, ' ') + "-->");
    struct Case {
        const char *name;
        std::vector<TestZipMember> zip; // when empty, bytes is the file
        std::string bytes;
        // A piece of the error text, matched anywhere in it.
        const char *reason;
    };
    // Places count even when empty: the lone cell C3 spans 3 x 3 = 9 cells, over the limit of 8,
    // though it is within the rows and columns. D1 and A4 each lie one step beyond the limit of 3.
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
        {"crossed-tags.xlsx", TestWorkbook("<row><c></row></c>"), "", "not well-formed"},
        {"doctype.xlsx", doctype, "", "document type"},
        {"many-cells.xlsx", TestWorkbook(R"(<row r="3"><c r="C3"><v>1</v></c></row>)"), "", "more cells"},
        {"much-text.xlsx", TestWorkbook(muchText), "", "cell texts larger"},
        {"many-strings.xlsx", TestWorkbook(cell, manyStrings), "", "more shared strings"},
        {"big-workbook-part.xlsx", bigWorkbook, "", "xl/workbook.xml larger than"},
        {"no-workbook.xlsx", {{"a.txt", "a", {}}}, "", "has no xl/workbook.xml"},
        {"not-a-zip.xlsx", {}, "this is plain text, not a zip archive", "not a zip"},
        {"not-an-xls.xls", {}, std::string(600, 'x'), "not a readable .xls"},
        {"too-large.csv", {}, std::string(100001, 'a'), "file larger"},
        {"many-rows.csv", {}, "1\r\n2\r\n3\r\n4\r\n", "more rows"},
        {"open-quote.csv", {}, "a,\"b\r\n", "not closed"},
        // Refused where the cell passes its length, before the end of the
        // file could tell that its quote never closes.
        {"long-cell-in-an-open-quote.csv", {}, "a,\"" + std::string(60, 'x'), "a cell longer"},
        {"long-cell.csv", {}, "a," + std::string(51, 'x') + "\r\n", "a cell longer"},
        {"wide-row.csv", {}, "a,b,c,d\r\n", "more columns"},
        {"neither-cp949-nor-utf8.csv", {}, "\xFF\xFF", "CP949(완성형) 또는 UTF-8"},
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

// The sheet holds a single cell and only its declared size is large, so a refusal here must come
// from the declaration and not from counting cells.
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
    // 256 places is more than the cells a sheet may have.
    const Case cases[] = {{4, 1, few}, {1, 4, few}, {65536, 256, SpreadsheetLimits{}}};
    // 65536 x 256 is 16777216 places, tested with the default limits.
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / "wide.xls";
        TestXlsOptions declared;
        declared.declaredRows = c.rows;
        declared.declaredCols = c.cols;
        ASSERT_TRUE(WriteTestXls(file, {{std::string("a")}}, declared));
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
        // The first cut loses most of the file. The second takes just the last 30 bytes, which for
        // a zip archive includes the 22-byte record at its end through which the entries are
        // found.
        for (std::uintmax_t keep : {size / 3, size - 30}) {
            const fs::path cut = folder.Path() / ("cut" + source.extension().string());
            // Both cuts of a source share one name, so the second copy must overwrite the first,
            // and it restores the full length before the file is shortened again. The kept
            // extension sends the cut file to the same reader as its source.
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
    // Reads a little-endian 32-bit value. Going through an unsigned byte first keeps a char of
    // 0x80 or more from being sign-extended over the higher bytes.
    const auto le32 = [&bytes](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    // Works on a copy, so each case has one damaged place and the good bytes stay as they are. The
    // offset and the values must lie within the file, as nothing is extended.
    const auto patched = [&bytes](std::size_t at, std::initializer_list<std::uint8_t> values) {
        std::string copy = bytes;
        for (const std::uint8_t v : values)
            copy[at++] = static_cast<char>(v);
        return copy;
    };
    const std::uint32_t dirSector = le32(0x30);
    // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512: sector 0 is at
    // 512, sector 1 at 1024. Directory entries are 128 bytes long, with the length of the name at
    // offset 64.
    const std::size_t dirAt = (std::size_t{dirSector} + 1) * 512;
    // The header's list of allocation sectors starts at 0x4C. An entry of the table takes 4 bytes,
    // so the directory's own link is at fatAt + 4 * dirSector.
    const std::size_t fatAt = (std::size_t{le32(0x4C)} + 1) * 512;
    struct Case {
        const char *what;
        std::string bytes;
        const char *reason;
    };
    // The bytes 0x00, 0x10 make sector 4096, about 2 MiB into a much smaller file. The loop case
    // makes the directory sector its own successor; it writes the low byte alone, so it needs a
    // sector number below 256. The sector size is stored as a power of two: 10 means 1024. The
    // last case sets the count at 0x40 to 1 as well, so that there is a table to look for.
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
        {"no directory at all", patched(0x30, {0xFE, 0xFF, 0xFF, 0xFF}), "directory that cannot be followed"},
        // freexl spent minutes and gigabytes on a count like this one.
        {"a small-stream table of four billion sectors", patched(0x40, {0xFE, 0xFF, 0xFF, 0xFF}),
         "small-stream table"},
        {"a small-stream table beyond the file", patched(0x3C, {0x00, 0x10, 0, 0}).replace(0x40, 4, "\x01\0\0\0", 4),
         "small-stream table"},
    };
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / "damaged.xls";
        WriteBytes(file, c.bytes);
        const SpreadsheetRows read = ReadSpreadsheet(file);
        EXPECT_NE(read.strError.find(c.reason), std::string::npos) << c.what << ": " << read.strError;
        EXPECT_TRUE(read.rows.empty()) << c.what;
    }
    // The undamaged file still reads, which shows that the refusals above come from the patched
    // bytes and not from the workbook they share.
    const SpreadsheetRows read = ReadSpreadsheet(good);
    ASSERT_TRUE(read.Ok()) << read.strError;
    EXPECT_EQ(read.rows, (Rows{{"이름"}, {"홍길동"}}));
}

TEST(SpreadsheetReadTest, XlsWithRecordsFreexlWouldMishandleIsRefusedBeforeItLoadsThem)
{
    // A cell's row, column and format, then what the record holds.
    const auto cell = [](std::uint16_t row, std::uint16_t col, const std::string &rest) {
        std::string body;
        for (const std::uint16_t v : {row, col, std::uint16_t{0x000F}}) {
            // Low byte first, the byte order of .xls records.
            body += static_cast<char>(v & 0xFF);
            body += static_cast<char>(v >> 8);
        }
        return body + rest;
    };
    // A text cell of `chars` one-byte characters whose bytes are `text`.
    const auto label = [&cell](std::uint16_t row, std::uint16_t col, std::uint16_t chars, const std::string &text) {
        // The character count is given apart from the text, so a case can claim more characters
        // than the record carries. The zero byte after it marks one-byte characters.
        std::string rest;
        rest += static_cast<char>(chars & 0xFF);
        rest += static_cast<char>(chars >> 8);
        rest += '\0';
        return TestXlsRecord(0x0204, cell(row, col, rest + text));
    };
    // Eight zero bytes are the double 0.0, placed at A1, where the sheet's own text also goes.
    const std::string number = TestXlsRecord(0x0203, cell(0, 0, std::string(8, '\0')));
    // The body of a size record: rows from 0 up to but not including 1, then the same for columns,
    // and two unused bytes. It describes a one-cell sheet correctly, so only its repetition is
    // wrong.
    std::string size;
    for (const std::uint32_t v : {0u, 1u})
        size.append(reinterpret_cast<const char *>(&v), 4);
    size += std::string("\0\0\x01\0\0\0", 6);
    struct Case {
        const char *what;
        std::string records;
        const char *reason;
    };
    const Case cases[] = {
        // Found by fuzzing: freexl read 65535 characters past a record of 14
        // bytes, and the text it made of them was lost when the cell's next
        // record replaced it.
        {"a text claiming 65535 characters in a record of 14 bytes", label(0, 0, 0xFFFF, std::string(3, '\0')),
         "text cell longer than its record"},
        {"a text cell given again by the sheet's own text", label(0, 0, 1, "x"), "a cell given by two records"},
        // A number in a date's format is a text in freexl as well.
        {"a number cell given again by the sheet's own text", number, "a cell given by two records"},
        {"a text cell beyond the sheet's declared size", label(3, 0, 1, "x"), "outside its sheet's declared size"},
        {"a second size record", TestXlsRecord(0x0200, size), "declares its size twice"},
    };
    TempFolder folder;
    const fs::path file = folder.Path() / "records.xls";
    for (const Case &c : cases) {
        TestXlsOptions options;
        // The extra records go into a sheet that already has its size and the text at A1. A record
        // for row 0, column 0 therefore collides with that text, and row 3 falls outside the
        // single declared row.
        options.sheetRecords = c.records;
        ASSERT_TRUE(WriteTestXls(file, {{std::string("이름")}}, options));
        const SpreadsheetRows read = ReadSpreadsheet(file);
        EXPECT_NE(read.strError.find(c.reason), std::string::npos) << c.what << ": " << read.strError;
        EXPECT_TRUE(read.rows.empty()) << c.what;
    }

    // A text cell of its own record, within the sheet, reads as its text.
    TestXlsOptions wider;
    // Without the second column, the cell at column 1 would be refused as outside the declared
    // size. Here the count of 3 also matches the three bytes of "abc", so the record keeps every
    // rule the cases above break.
    wider.declaredCols = 2;
    wider.sheetRecords = label(0, 1, 3, "abc");
    ASSERT_TRUE(WriteTestXls(file, {{std::string("이름")}}, wider));
    const SpreadsheetRows read = ReadSpreadsheet(file);
    ASSERT_TRUE(read.Ok()) << read.strError;
    EXPECT_EQ(read.rows, (Rows{{"이름", "abc"}}));
}
