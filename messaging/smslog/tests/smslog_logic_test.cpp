// The message history without a display: which rows each tab shows, the
// rows' texts and icons, and the export table.
#include "sms_log_export.h"
#include "sms_log_query.h"
#include "sms_log_list_rows.h"

#include "db_fixture.h"
#include "sms_log_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace smslog_fixture;

class SmsLogLogicTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, kUser);
        AddMessages(m_db);
    }
    std::vector<int64_t> Numbers(SmsLogLoad load, int kind, const std::string &keyword = "")
    {
        CSmsLogTbDataList list;
        EXPECT_EQ(LoadSmsLogList(m_db, load, "", kind, keyword, list), DBRET_OK);
        std::vector<int64_t> out;
        for (const auto &m : list.m_listData)
            out.push_back(m->m_llSmsLogNo);
        return out;
    }
    CQDBManager m_db;
};

} // namespace

TEST_F(SmsLogLogicTest, EachTabShowsItsMessagesWithReservedGroupsFolded)
{
    struct Case {
        SmsLogLoad load;
        int kind;
        std::string keyword;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {SmsLogLoad::List, 0, "", {4, 3000000000LL, 3, 2, 1}}, // group 4..6 is one row
        {SmsLogLoad::List, 1, "", {3000000000LL, 1}},
        {SmsLogLoad::List, 2, "", {2}},
        {SmsLogLoad::List, 3, "", {4}},
        {SmsLogLoad::List, 4, "", {3}},
        {SmsLogLoad::List, 5, "", {9}},
        {SmsLogLoad::Search, 1, "큰", {3000000000LL}},
        {SmsLogLoad::Search, 0, "문자", {3, 2, 1}},
        {SmsLogLoad::Search, 5, "차단", {9}},
        {SmsLogLoad::Search, 2, "없는말", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Numbers(c.load, c.kind, c.keyword), c.expected) << c.kind << " " << c.keyword;
}

TEST_F(SmsLogLogicTest, ExportListsEveryMemberAndTheTenColumns)
{
    CSmsLogTbDataList all;
    ASSERT_EQ(m_db.SmsLog_GetList_BySmsKind("", 0, "", all), DBRET_OK);
    int nFetches = 0;
    const ExportTableRows table = BuildSmsLogExport(all, [&](int64_t no, std::vector<_MMS_DATA> &list) {
        ++nFetches;
        EXPECT_EQ(no, 3);
        list.push_back({});
    });
    EXPECT_EQ(table.strSheetName, "SmsLog Sheet");
    ASSERT_EQ(table.headers.size(), 10u);
    EXPECT_EQ(table.headers[0], "발/착신");
    EXPECT_EQ(table.headers[8], "문자내용");
    EXPECT_EQ(table.columnWidths[8], 60);
    ASSERT_EQ(table.rows.size(), 7u); // the reserved group's three members, blocked not exported
    EXPECT_EQ(nFetches, 1);
    for (const auto &row : table.rows) {
        if (row[8] == "실패 문자") {
            EXPECT_EQ(row, (std::vector<std::string>{"발신", "2026-12-01 12:00:00", kLine, "01055556666", "", "발신",
                                                     "실패", "2400", "실패 문자", "MMS"}));
        } else if (row[8] == "받은 문자") {
            EXPECT_EQ(row, (std::vector<std::string>{"착신", "2026-12-01 11:00:00", kLine, "01033334444", "", "착신",
                                                     "", "1200", "받은 문자", "SMS"}));
        } else if (row[8] == "예약 단체") {
            EXPECT_EQ(row[1], "2030-01-01 09:00:00"); // a reserved message's time is its reserve time
            EXPECT_EQ(row[5], "예약");
        }
    }
    CSmsLogTbDataList none;
    EXPECT_TRUE(BuildSmsLogExport(none, {}).rows.empty());
    EXPECT_EQ(SmsLogExportFileName(2026, 12, 3), "HV 누리벨 Plus - 문자내역(2026-12-03).xlsx");
}

TEST(SmsLogRows, RowTextsAndIcons)
{
    struct Case {
        int type, kind, block;
        size_t pictures;
        int bitmap;
    };
    const Case cases[] = {
        {1, 2, 0, 0, 227}, {1, 3, 0, 0, 225}, {1, 5, 0, 0, 224}, {1, 6, 0, 0, 226}, {1, 3, 1, 0, 786},
        {2, 2, 0, 0, 575}, {2, 2, 0, 2, 610}, {2, 4, 0, 1, 609}, {2, 5, 0, 1, 611}, {2, 6, 0, 3, 574},
        {2, 3, 2, 0, 787}, {2, 3, 2, 1, 788},
    };
    for (const Case &c : cases) {
        CSmsLogTbData sms = Msg(7, c.kind, "2024-01-15 10:20:30", "01012345678", "x", c.type);
        sms.m_nBlock = c.block;
        int nFetches = 0;
        const SmsMmsFetcher fetch = [&](int64_t, std::vector<_MMS_DATA> &list) {
            ++nFetches;
            list.resize(c.pictures);
        };
        EXPECT_EQ(SmsKindBitmap(sms, fetch), c.bitmap) << c.type << "/" << c.kind << "/" << c.block;
        SmsKindBitmap(sms, fetch); // the pictures are asked once per record
        EXPECT_EQ(nFetches, c.type == 1 ? 0 : 1);
    }
    CSmsLogTbData sms = Msg(8, 3, "2024-01-15 10:20:30", "01012345678", "a\n\n\n\nb\nc");
    sms.m_strPeerName = "홍길동";
    CDayOfWeekText dayOfWeek;
    const ListRowView row = BuildSmsLogRow(sms, {}, dayOfWeek);
    EXPECT_EQ(row.nType, QLISTITEM_TYPE_SMSLOG);
    EXPECT_EQ(row.strContentText, "a\r\n\r\nb\r\nc"); // four breaks show as two
    EXPECT_EQ(row.strTimeText, "2024-01-15(월) 10:20:30");
    EXPECT_EQ(row.strPeerText, "홍길동\r\n(010-1234-5678)");
}
