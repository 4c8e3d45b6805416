// The message history without a display: which rows each tab shows, the
// rows' texts and icons, and the export table.
#include "sms_log_export.h"
#include "sms_log_query.h"
#include "sms_log_list_rows.h"

#include "db_fixture.h"
#include "sms_log_fixture.h"
#include "text_index.h"

#include <gtest/gtest.h>

namespace {

using namespace smslog_fixture;

// Fills a database for each fixture test and checks that listing, searching, paging and exporting
// agree on which messages there are and in what order. The first fixture holds a few known
// messages, compared with numbers written into the tests. The second holds over two hundred, and
// there the unpaged list is the reference which the pages, read one after another, must match.
// Both open the database before adding rows, and a test starts only after that. The icon and
// row-text test builds its records in memory and needs no database.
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
        // A fatal ASSERT returns without a value, so it cannot be used in a method that has a
        // result. A failed load is recorded here and whatever the list holds is still returned and
        // compared. The empty third argument means messages of every line.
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
    // The vectors are compared in order, newest first. Message 4 leads the first tab because a
    // reserved message counts by its reserve time, 2030-01-01. Message 9 is blocked, so it is
    // expected under kind 5 and not under kind 0. The last case has no match, which must still
    // load with DBRET_OK and give no rows.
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
    // The callback stands for the picture lookup. It must be asked for message 3 alone, and once;
    // the one entry it adds goes with the "MMS" expected in that row's last column, while the
    // received message, never looked up, reads "SMS".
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
    // Messages 1, 2, 3 and 3000000000 give four rows, and 4, 5 and 6 give three more. The first
    // tab shows the same messages as five rows, because it folds the group.
    ASSERT_EQ(table.rows.size(), 7u); // the reserved group's three members, blocked not exported
    EXPECT_EQ(nFetches, 1);
    // Rows are picked by their message text, so these checks do not depend on the order of the
    // export.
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
    // The fetcher is empty too. Calling an empty std::function throws, so this also shows that a
    // list without messages asks for no pictures.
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
    // Type, kind and block together choose the icon, and for type 2 the presence of pictures does
    // as well: {2, 2, 0} expects 575 without pictures and 610 with two. A blocked message has
    // icons of its own, so {1, 3} changes from 225 to 786 when block is 1.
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
        // Type 1 never asks for pictures. Type 2 asks once over both calls, even where the answer
        // was zero pictures, so an empty answer has to be remembered as well.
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

namespace {

// A longer history: messages of every kind on two lines, two scheduled
// sends of several members (one of them across the first page's end),
// blocked messages; read a page of 50 at a time.
class SmsLogPageSourceTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, kUser);
        m_db.BeginTransaction("test");
        // Kind 6 is left out on purpose of counting: the scheduled sends added below are then the
        // only rows of that kind.
        const int kinds[] = {2, 3, 3, 5, 2};
        for (int i = 0; i < 140; ++i) {
            char time[32];
            // Each message is an hour after the one before, so time order is number order. For i =
            // 90 this gives 2026-12-04 18:30, and the 49 messages after it are newer.
            std::snprintf(time, sizeof time, "2026-12-%02d %02d:%02d:00", 1 + i / 24, i % 24, (i * 13) % 60);
            CSmsLogTbData m = Msg(100 + i, kinds[i % 5], time, "0107000" + std::to_string(1000 + i % 23),
                                  i % 4 ? "안녕하세요 문자 " + std::to_string(i) : "예약 확인 부탁드립니다",
                                  1, i % 3 ? kLine : "07045671002");
            ASSERT_EQ(m_db.SmsLog_Add(m), DBRET_OK);
        }
        // A scheduled send of six whose members, unfolded, would be the
        // 50th to 55th rows; another of three further on.
        for (int i = 0; i < 6; ++i) {
            CSmsLogTbData m = Msg(500 + i, 6, "2026-12-01 00:00:00", "0109000000" + std::to_string(i), "예약 단체 문자");
            // The reserve time places the send in the list, not the earlier time given to Msg. It
            // equals the time of message 190, and the send is expected ahead of that message,
            // right after the 49 newer ones.
            m.m_strReserveTime = "2026-12-04 18:30:00";
            ASSERT_EQ(m_db.SmsLog_Add(m), DBRET_OK);
        }
        ASSERT_EQ(m_db.ReserveSmsLog_SetData("500", {"500", "501", "502", "503", "504", "505"}), DBRET_OK);
        for (int i = 0; i < 3; ++i) {
            CSmsLogTbData m = Msg(600 + i, 6, "2026-12-01 00:00:00", "0108000000" + std::to_string(i), "두번째 예약");
            m.m_strReserveTime = "2026-12-02 05:00:00";
            ASSERT_EQ(m_db.SmsLog_Add(m), DBRET_OK);
        }
        // The group is named after 601, its second member, so a fold that simply kept the lowest
        // number would show 600 and fail.
        ASSERT_EQ(m_db.ReserveSmsLog_SetData("601", {"600", "601", "602"}), DBRET_OK);
        for (int i = 0; i < 60; ++i) {
            char time[32];
            std::snprintf(time, sizeof time, "2026-12-%02d 10:%02d:00", 1 + i / 30, i % 30);
            CSmsLogTbData blocked = Msg(900 + i, 3, time, "01099990000", i % 2 ? "광고 문자" : "차단된 문자");
            // The block value alternates between 1 and 2, so the page comparison notices if a page
            // loses or mixes up the value. Sixty rows also make the blocked tab longer than one
            // page.
            blocked.m_nBlock = 1 + i % 2;
            ASSERT_EQ(m_db.SmsBlockedLog_Add(blocked), DBRET_OK);
        }
        ASSERT_TRUE(m_db.CommitTransaction("test"));
    }
    void CheckEveryTab()
    {
        for (const SmsLogLoad load : {SmsLogLoad::List, SmsLogLoad::Search}) {
            for (int kind = 0; kind < kSmsLogKindCount; ++kind) {
                for (const std::string keyword : {"", "예약", "문자", "01070001", "광고 문", "안"}) {
                    for (const std::string &line : {std::string(), std::string(kLine)}) {
                        const std::string name = std::string(load == SmsLogLoad::List ? "list" : "search") + " tab " +
                                                 std::to_string(kind) + " \"" + keyword + "\" " + line;
                        CSmsLogTbDataList whole;
                        ASSERT_EQ(LoadSmsLogList(m_db, load, line, kind, keyword, whole), DBRET_OK) << name;
                        const int n = whole.GetCount();
                        CSmsLogPageSource source(m_db, load, line, kind, keyword);
                        // A limit of zero or less counts everything, and a larger one caps the
                        // count. With n = 142 the limits 1, 50, 142, 143 and 0 give 1, 50, 142,
                        // 142 and 142.
                        for (int limit : {1, 50, n, n + 1, 0})
                            EXPECT_EQ(source.CountUpTo(limit), limit > 0 && limit < n ? limit : n) << name << limit;
                        CSmsLogTbDataList paged;
                        // The bound includes n, so an empty result still reads one page, and a
                        // length that is a multiple of 50 reads one page past the end. Both must
                        // succeed and add nothing.
                        for (int first = 0; first <= n; first += 50) {
                            CSmsLogTbDataList page;
                            ASSERT_EQ(source.ReadPage(first, 50, page), DBRET_OK) << name;
                            // The rows are copied because the page that owns them is gone at the
                            // end of this pass.
                            for (const auto &m : page.m_listData)
                                paged.AddTail_Copy(m.get());
                        }
                        // The lengths must match before the walk below, which advances through the
                        // whole list without testing for its end.
                        ASSERT_EQ(paged.GetCount(), n) << name;
                        auto a = whole.m_listData.begin();
                        for (const auto &b : paged.m_listData) {
                            EXPECT_EQ(b->m_llSmsLogNo, (*a)->m_llSmsLogNo) << name;
                            EXPECT_EQ(b->m_nReserveCount, (*a)->m_nReserveCount) << name;
                            EXPECT_EQ(b->m_nBlock, (*a)->m_nBlock) << name;
                            ++a;
                        }
                    }
                }
            }
        }
    }
    CQDBManager m_db;
};

} // namespace

TEST_F(SmsLogPageSourceTest, EveryTabsPagesJoinIntoItsListWithScheduledSendsFoldedOnce)
{
    // The folded tabs show each send once, with its members' count, wherever
    // the pages break.
    CSmsLogPageSource all(m_db, SmsLogLoad::List, "", kSmsLogKindAll, "");
    // The 140 single messages count one each and the two scheduled sends one each, although they
    // have nine members. Blocked messages are not counted.
    EXPECT_EQ(all.CountUpTo(0), 140 + 2);
    CSmsLogTbDataList firstPage;
    ASSERT_EQ(all.ReadPage(0, 50, firstPage), DBRET_OK);
    EXPECT_EQ(firstPage.m_listData.back()->m_llSmsLogNo, 500);
    int sends = 0;
    for (int first = 0; first < 150; first += 50) {
        CSmsLogTbDataList page;
        ASSERT_EQ(all.ReadPage(first, 50, page), DBRET_OK);
        for (const auto &m : page.m_listData) {
            if (m->m_nSmsKind == 6) {
                ++sends;
                EXPECT_EQ(m->m_nReserveCount, m->m_llSmsLogNo == 500 ? 6 : 3);
                EXPECT_TRUE(m->m_llSmsLogNo == 500 || m->m_llSmsLogNo == 601) << m->m_llSmsLogNo;
            }
        }
    }
    // Three pages cover the 142 rows. A send repeated or unfolded at a page break would raise this
    // number above two.
    EXPECT_EQ(sends, 2);
    CSmsLogPageSource blocked(m_db, SmsLogLoad::List, "", kSmsLogKindBlocked, "광고");
    EXPECT_EQ(blocked.CountUpTo(0), 30);

    CheckEveryTab();
    Create_TextIndexes(m_db);
    // The second round is meant to run with the text index present. Without this check a missing
    // index would let it pass as a mere repeat of the first round.
    ASSERT_TRUE(HasTextIndex(m_db, TextIndexTable::SmsLog));
    CheckEveryTab();
}
