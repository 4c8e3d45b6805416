// A comma-separated sheet the user picks is read in the encoding it was
// written in: the CP949 this program writes, or the UTF-8 of this
// platform's spreadsheet and text tools, with or without a byte-order mark.
#include "CsvFileRecords.h"
#include "SpreadsheetReader.h"
#include "TempFolder.h"
#include "cp949.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvSheetEncoding, EachEncodingGivesTheSameRows)
{
    TempFolder folder;
    const std::string text = "이름,휴대폰,메모\r\n홍길동,01012345678,\"쉼표, 그리고\r\n줄바꿈\"\r\n김철수,0212345678,\r\n";
    const Rows expected = {
        {"이름", "휴대폰", "메모"}, {"홍길동", "01012345678", "쉼표, 그리고\r\n줄바꿈"}, {"김철수", "0212345678", ""}};
    struct Case {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cp949.csv", Utf8ToCp949(text)},
        {"utf8.csv", text},
        {"utf8-bom.csv", "\xEF\xBB\xBF" + text},
    };
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const SpreadsheetRows read = ReadSpreadsheet(file);
        ASSERT_TRUE(read.Ok()) << c.name << ": " << read.strError;
        EXPECT_EQ(read.rows, expected) << c.name;
    }
}

TEST(CsvSheetEncoding, AFileOfNeitherEncodingIsRefusedInKorean)
{
    TempFolder folder;
    // A UTF-8 line and a CP949 line in one file: neither reading holds.
    const std::string mixed = "홍길동,01012345678\r\n" + Utf8ToCp949("김철수,0212345678\r\n");
    const fs::path file = folder.Path() / "mixed.csv";
    std::ofstream(file, std::ios::binary) << mixed;
    const SpreadsheetRows read = ReadSpreadsheet(file);
    EXPECT_FALSE(read.Ok());
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.strError,
              "파일의 글자를 읽을 수 없습니다. CP949(완성형) 또는 UTF-8로 저장된 CSV 파일만 가져올 수 있습니다.");
}

// The file reader takes its records from the decoded block in place; each
// comes out as the stream reader of one character at a time gives it, the
// same result where a bound or the end of the text stops it, across the
// blocks' seams too.
TEST(CsvSheetEncoding, TheBlockReaderGivesTheStreamReadersRecords)
{
    TempFolder folder;
    const std::string seam(64 * 1024 - 3, 'x');
    struct Case {
        const char *name;
        std::string text;
        int minFields;
        CsvRecordBounds bounds;
    };
    const Case cases[] = {
        {"plain rows", "a,b,c\r\nd,e,f\r\n", 3, {}},
        {"line breaks inside an unfinished record", "a,b\nstill b,c\r\nd,e,f", 3, {}},
        {"quoted separators, breaks and doubled quotes", "\"a,\"\"q\"\"\r\nb\",c\r\n\"last\"", 2, {}},
        {"a quote left open", "a,\"b\r\nc", 2, {}},
        {"too few fields at the end", "a,b,c\r\nd,e", 3, {}},
        {"bare line feeds, doubled", "a\n\nb\n", 1, {}},
        {"a NUL ends a field's text", std::string("ab\0cd,e\r\n\"f\0g\",h\r\n", 19), 2, {}},
        {"a cell past its bound", "abc,defgh,ij\r\nk,l,m\r\n", 3, {4, 10}},
        {"a quoted cell past its bound", "\"abcdefgh\",i\r\n", 2, {4, 10}},
        {"too many fields", "a,b,c,d\r\n", 1, {100, 3}},
        {"a field across the block's seam", seam + ",\"" + seam + "\"\"\",z\r\n" + seam + "\r\n", 3, {}},
        {"a bound met at the block's seam", "a," + seam + ",b\r\n", 3, {seam.size() - 1, 10}},
    };
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / "records.csv";
        std::ofstream(file, std::ios::binary) << c.text;
        SpreadsheetLimits limits;
        limits.nMaxCellBytes = c.bounds.nMaxFieldBytes;
        limits.nMaxColumns = c.bounds.nMaxFields;
        CsvFileRecords records(limits);
        ASSERT_EQ(records.Open(file), CsvFileRecords::Opened::Ok) << c.name;
        std::istringstream in(c.text);
        for (int n = 0; n < 10; ++n) {
            const bool bStreamEnded = in.peek() == std::istream::traits_type::eof();
            ASSERT_EQ(records.AtEnd(), bStreamEnded) << c.name << ", record " << n;
            if (bStreamEnded)
                break;
            std::vector<std::string> expected, read;
            const CsvRecordRead expectedResult = ReadBoundedCsvRecord(in, ',', c.minFields, c.bounds, expected);
            EXPECT_EQ(records.Next(c.minFields, read), expectedResult) << c.name << ", record " << n;
            EXPECT_EQ(read, expected) << c.name << ", record " << n;
        }
    }
}

} // namespace
