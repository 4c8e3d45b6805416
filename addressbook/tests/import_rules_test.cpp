#include "address_import_rules.h"

#include <gtest/gtest.h>

namespace {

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
    CAddressTbData overwrite = add;
    overwrite.m_nAgType = 1;
    SettleImportedEntry(add, false);
    SettleImportedEntry(overwrite, true);
    EXPECT_EQ(add.m_strArName, "홍길동");
    EXPECT_EQ(add.m_strOfficePhone, "021234567");
    EXPECT_EQ(add.m_nPhonePriority, 2);
    EXPECT_EQ(add.m_strZipCode, "123456");
    EXPECT_EQ(overwrite.m_strZipCode, "123-456");

    AddressImportCounts counts;
    CountImportedEntry(add, false, counts);
    CountImportedEntry(overwrite, true, counts);
    CAddressGroupTbData company;
    company.m_nAgType = 3;
    CountImportedGroup(company, counts);
    EXPECT_EQ(counts.PublicTotal(), 1);
    EXPECT_EQ(counts.PrivateTotal(), 1);
    EXPECT_EQ(counts.nPrivateOverwrites, 1);
}

TEST(ImportRoad, CsvDropsItsHeaderSheetsKeepTheFirstRow)
{
    const std::vector<std::vector<std::string>> rows = {{"이름", "휴대폰"}, {"홍길동", "01012345678"}};
    EXPECT_EQ(ImportRowsOf(rows, true).size(), 1u);
    EXPECT_EQ(ImportRowsOf(rows, false).size(), 2u);
    EXPECT_FALSE(HasImportRows(ImportRowsOf({{"이름"}}, true)));
    EXPECT_FALSE(HasImportRows({{}}));
    EXPECT_TRUE(HasImportRows(rows));
}

} // namespace
