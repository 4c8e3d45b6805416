// A comma-separated sheet the user picks is read in the encoding it was
// written in: the CP949 this program writes, or the UTF-8 of this
// platform's spreadsheet and text tools, with or without a byte-order mark.
#include "SpreadsheetReader.h"
#include "TempFolder.h"
#include "cp949.h"

#include <gtest/gtest.h>

#include <fstream>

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

} // namespace
