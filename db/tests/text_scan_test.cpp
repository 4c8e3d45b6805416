// A message search the text index cannot serve (one character; two that
// are emoji, kana or accented letters; any text while the index is being
// built) scans the messages once for the tab's count and its page
// together, and both hold exactly what LIKE finds.
#include "counted_like.h"
#include "db_fixture.h"

#include "memo_message_queries.h"
#include "schema_upgrade.h"
#include "sql_like.h"
#include "text_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

const char kUser[] = "user01";
constexpr int64_t kStoredRows = 20000;
constexpr int kPageSize = 100;

// The rows LIKE tested within fn.
template <class Fn> int64_t LikeTestsOf(CQDBManager& db, Fn fn)
{
    int64_t tests = 0;
    sqlite3* handle = db.Connection().handle();
    CountLikeTests(handle, &tests);
    fn();
    // The engine's own LIKE comes back with the connection's next opening;
    // until then the counting one answers the same.
    static int64_t ignored = 0;
    CountLikeTests(handle, &ignored);
    return tests;
}

class TextScanTest : public DbFolderTest {
protected:
    void Seed(CQDBManager& db)
    {
        ASSERT_TRUE(db.ExecQuery("BEGIN"));
        ASSERT_TRUE(db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO SmsLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'), "
            "'0212345678', '01012345678', '', 1, '안녕하세요 ' || CASE WHEN i % 997 = 3 THEN '축하 🎉🎊 드려요' "
            "WHEN i % 991 = 5 THEN 'ありがとう' WHEN i % 983 = 7 THEN 'café 쿠폰' ELSE '주문 확인' END || ' ' || i, "
            "1200, 3, 0, 0, '', 0, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds') FROM n",
            {std::string(kUser), kStoredRows}));
        ASSERT_TRUE(db.ExecQuery("COMMIT"));
    }

    // The tab's rows as one plain LIKE statement finds them, in its order.
    static std::vector<int64_t> LikeFinds(CQDBManager& db, const std::string& keyword)
    {
        std::vector<int64_t> numbers;
        CppSQLite3Query q;
        EXPECT_TRUE(db.ExecSelect(q,
                                  "SELECT nSmsLogNo FROM SmsLog WHERE szUserID = ?1 AND nSmsKind = 3 AND "
                                  "(szMessage LIKE ?2 ESCAPE '\\' OR szPeerName LIKE ?2 ESCAPE '\\' OR szCalleePhone "
                                  "LIKE ?2 ESCAPE '\\' OR szReplyPhone LIKE ?2 ESCAPE '\\') ORDER BY dtReserveTime "
                                  "DESC, rowid DESC",
                                  {std::string(kUser), LikeContains(keyword)}));
        for (; !q.eof(); q.nextRow())
            numbers.push_back(q.getInt64Field(0));
        return numbers;
    }
};

TEST_F(TextScanTest, ASearchTheIndexCannotServeScansOnceForTheCountAndThePageAndFindsWhatLikeFinds)
{
    CQDBManager db;
    OpenDelivered(db);
    PrepareDatabaseBeforeTextIndexes(db);
    db.SetUserID(kUser);
    Seed(db);
    SmsLogListFilter filter;
    filter.nLogKind = 2;  // the received messages' tab: no folding
    filter.bSearchAlways = true;
    // While the index is being built, and once it is whole.
    for (const bool indexed : {false, true}) {
        if (indexed)
            Create_TextIndexes(db);
        ASSERT_EQ(HasTextIndex(db, TextIndexTable::SmsLog), indexed);
        for (const std::string keyword : {"🎉🎊", "あり", "fé", "축", "녕", "7"}) {
            SCOPED_TRACE((indexed ? "indexed, " : "being built, ") + keyword);
            const std::vector<int64_t> expected = LikeFinds(db, keyword);
            const int64_t oneScan = LikeTestsOf(db, [&] {
                int n = 0;
                db.GetCount_ByQuery("SELECT COUNT(*) FROM SmsLog WHERE szUserID = ?1 AND nSmsKind = 3 AND "
                                    "(szMessage LIKE ?2 ESCAPE '\\' OR szPeerName LIKE ?2 ESCAPE '\\' OR "
                                    "szCalleePhone LIKE ?2 ESCAPE '\\' OR szReplyPhone LIKE ?2 ESCAPE '\\')",
                                    {std::string(kUser), LikeContains(keyword)}, &n);
            });

            filter.strSearch = keyword;
            int count = -1;
            CSmsLogTbDataList page;
            const int64_t search = LikeTestsOf(db, [&] {
                ASSERT_EQ(db.SmsLog_CountUpTo(filter, 0, count), DBRET_OK);
                ASSERT_EQ(db.SmsLog_GetPage(filter, 0, kPageSize, page), DBRET_OK);
            });
            ASSERT_EQ(count, static_cast<int>(expected.size()));
            ASSERT_EQ(page.m_listData.size(), std::min<size_t>(expected.size(), kPageSize));
            size_t i = 0;
            for (const auto& sms : page.m_listData)
                EXPECT_EQ(sms->m_llSmsLogNo, expected[i++]) << i;
            // The count and the page together test the messages once (and
            // a page's rows at most), where each scanning them tested them
            // twice.
            EXPECT_LE(search, oneScan + 8 * kPageSize) << "one scan " << oneScan;

            // Another page of the same search scans nothing more.
            CSmsLogTbDataList second;
            EXPECT_LE(LikeTestsOf(db, [&] { db.SmsLog_GetPage(filter, kPageSize, kPageSize, second); }),
                      8 * kPageSize);
            i = kPageSize;
            for (const auto& sms : second.m_listData)
                EXPECT_EQ(sms->m_llSmsLogNo, expected[i++]) << i;
        }
    }
    // A change of the file is seen at once.
    filter.strSearch = "🎉🎊";
    int before = 0;
    ASSERT_EQ(db.SmsLog_CountUpTo(filter, 0, before), DBRET_OK);
    ASSERT_TRUE(db.ExecQuery("UPDATE SmsLog SET szMessage = '🎉🎊' WHERE nSmsLogNo = 5000000001"));
    int after = 0;
    ASSERT_EQ(db.SmsLog_CountUpTo(filter, 0, after), DBRET_OK);
    EXPECT_EQ(after, before + 1);
    {
        // A commit of another connection too.
        CQDBManager other;
        std::string error;
        ASSERT_TRUE(other.OpenDB(m_folder, "Halvick.dat", error)) << error;
        ASSERT_TRUE(other.ExecQuery("UPDATE SmsLog SET szMessage = '🎉🎊' WHERE nSmsLogNo = 5000000002"));
    }
    ASSERT_EQ(db.SmsLog_CountUpTo(filter, 0, after), DBRET_OK);
    EXPECT_EQ(after, before + 2);
}

}  // namespace
