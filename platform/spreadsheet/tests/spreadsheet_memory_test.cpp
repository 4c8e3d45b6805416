// Large and hostile workbooks and comma-separated files made at run time
// (never kept in the project): each is refused, or read, without the
// reader's memory growing with the file's unpacked size.
#include "PeakMemory.h"
#include "SpreadsheetReader.h"
#include "TempFolder.h"
#include "TestZip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string RowXml(std::size_t row)
{
    const std::string n = std::to_string(row);
    return "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>0</v></c><c r=\"B" + n + "\"><v>10" + n +
           "</v></c></row>";
}

} // namespace

TEST(SpreadsheetMemoryTest, BigAndHostileWorkbooksCostLittleMemoryBeforeTheyAreRefused)
{
    TempFolder folder;
    constexpr std::size_t kMiB = 1u << 20;
    struct Case {
        const char *label;
        std::string member; // the part that is made piece by piece
        std::function<void(const TestZipEmit &)> produce;
        const char *reason; // empty: read
    };
    const Case cases[] = {
        {"a sheet of 1048576 rows", "xl/worksheets/sheet1.xml",
         [](const TestZipEmit &emit) {
             emit("<worksheet><sheetData>");
             for (std::size_t row = 1; row <= 1048576; ++row)
                 emit(RowXml(row));
             emit("</sheetData></worksheet>");
         },
         "more rows than 100000"},
        {"100 MiB of white space between the rows", "xl/worksheets/sheet1.xml",
         [](const TestZipEmit &emit) {
             emit("<worksheet><sheetData>" + RowXml(1));
             const std::string blanks(kMiB, ' ');
             for (int i = 0; i < 100; ++i)
                 emit(blanks);
             emit(RowXml(2) + "</sheetData></worksheet>");
         },
         ""},
        {"a cell of 100 MiB", "xl/worksheets/sheet1.xml",
         [](const TestZipEmit &emit) {
             emit(R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)");
             const std::string text(kMiB, 'x');
             for (int i = 0; i < 100; ++i)
                 emit(text);
             emit("</t></is></c></row></sheetData></worksheet>");
         },
         "a cell longer"},
        {"a shared string of 100 MiB", "xl/sharedStrings.xml",
         [](const TestZipEmit &emit) {
             emit("<sst><si><t>");
             const std::string text(kMiB, 'x');
             for (int i = 0; i < 100; ++i)
                 emit(text);
             emit("</t></si></sst>");
         },
         "a cell longer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = folder.Path() / "big.xlsx";
        ASSERT_TRUE(WriteTestZip(file, TestWorkbook(RowXml(1), "<si><t>홍길동</t></si>"), {c.member, c.produce}));
        ASSERT_TRUE(ResetPeakMemory());
        const long before = PeakMemoryKb();
        const SpreadsheetRows read = ReadSpreadsheet(file);
        const long grown = PeakMemoryKb() - before;
        RecordProperty("peak_growth_kb_" + std::to_string(&c - cases), std::to_string(grown));
        if (*c.reason == '\0') {
            EXPECT_TRUE(read.Ok()) << read.strError;
            EXPECT_EQ(read.rows.size(), 2u);
        } else {
            EXPECT_NE(read.strError.find(c.reason), std::string::npos) << read.strError;
            EXPECT_TRUE(read.rows.empty());
        }
        // The rows of the first 100000 are kept until the refusal; nothing
        // grows with the unpacked size.
        EXPECT_LT(grown, 64 * 1024) << "kB more at the peak while reading";
        fs::remove(file);
    }
}

// A comma-separated file is read a block at a time and refused where it
// breaks a limit: a field of tens of MiB costs what its first 32 KiB cost.
TEST(SpreadsheetMemoryTest, HostileCommaSeparatedFilesAreRefusedAtTheBreach)
{
    TempFolder folder;
    constexpr std::size_t kMiB = 1u << 20;
    struct Case {
        const char *label;
        std::string head;    // before the filler
        std::size_t nFiller; // bytes of filler
        char filler;
        int nMinFields;      // before a line break ends a record
        const char *reason;
    };
    const Case cases[] = {
        {"one field of 60 MiB", "이름,메모\r\n홍길동,", 60 * kMiB, 'x', 1, "a cell longer"},
        {"a quoted field of 10 MiB that never closes", "이름,메모\r\n홍길동,\"", 10 * kMiB, 'x', 1, "a cell longer"},
        {"a row of 20 MiB of commas", "a\r\n", 20 * kMiB, ',', 1, "more columns"},
        {"20 MiB of line breaks inside one record", "a,b,c\r\n1,", 20 * kMiB, '\n', 3, "a cell longer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = folder.Path() / "big.csv";
        {
            std::ofstream out(file, std::ios::binary);
            out << c.head;
            const std::string block(kMiB, c.filler);
            for (std::size_t written = 0; written < c.nFiller; written += block.size())
                out << block;
        }
        SpreadsheetLimits limits;
        limits.nMinCsvFields = c.nMinFields;
        ASSERT_TRUE(ResetPeakMemory());
        const long before = PeakMemoryKb();
        const SpreadsheetRows read = ReadSpreadsheet(file, limits);
        const long grown = PeakMemoryKb() - before;
        RecordProperty("csv_peak_growth_kb_" + std::to_string(&c - cases), std::to_string(grown));
        EXPECT_NE(read.strError.find(c.reason), std::string::npos) << read.strError;
        EXPECT_TRUE(read.rows.empty());
        EXPECT_LT(grown, 4 * 1024) << "kB more at the peak while reading";
        fs::remove(file);
    }
}
