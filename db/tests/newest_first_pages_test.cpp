// The history and memo pages read their first page newest first. Rows that
// share one time (a memo import, a restore, a send to many) are ordered by
// their number: the page must still be read in an index's order, never by
// sorting every row of the user, which holds the windows' thread for a
// whole statement step. So is a book that the address-book page shows as a
// tree, in its entries' name order.
#include "db_fixture.h"

#include "address_records.h"
#include "schema_upgrade.h"

#include <sqlite3.h>

#include <functional>
#include <map>

namespace {

constexpr int kRows = 3000;
constexpr int kPage = 100;
constexpr char kUser[] = "user1";
constexpr char kTime[] = "2026-12-01 10:00:00";

class NewestFirstPages : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        // The data file as the program prepares it at its start, its
        // lookup indexes made.
        OpenDelivered(m_db);
        PrepareDatabaseBeforeTextIndexes(m_db);
        m_db.SetUserID(kUser);
    }

    // kRows rows of the user in table, every one at the same time; columns
    // and values name the rest of a row, "n" its number from 1 and "?2"
    // the time.
    void Seed(const std::string& table, const std::string& columns, const std::string& values)
    {
        ASSERT_TRUE(m_db.ExecQuery("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < ?1) "
                                   "INSERT INTO " + table + " (szUserID, " + columns + ") SELECT ?3, " + values +
                                       " FROM k",
                                   {kRows, std::string(kTime), std::string(kUser)}))
            << table;
    }

    // The sorts the engine ran for the statements of read, by statement.
    std::map<std::string, int> SortsOf(const std::function<void()>& read)
    {
        std::map<std::string, int> sorts;
        sqlite3_trace_v2(
            m_db.Connection().handle(), SQLITE_TRACE_PROFILE,
            [](unsigned, void* context, void* statement, void*) -> int {
                auto* stmt = static_cast<sqlite3_stmt*>(statement);
                (*static_cast<std::map<std::string, int>*>(context))[sqlite3_sql(stmt)] +=
                    sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_SORT, 0);
                return 0;
            },
            &sorts);
        read();
        sqlite3_trace_v2(m_db.Connection().handle(), 0, nullptr, nullptr);
        return sorts;
    }

    CQDBManager m_db;
};

TEST_F(NewestFirstPages, AFirstPageOfRowsOfOneTimeIsReadWithoutASort)
{
    // A message's columns that take no default.
    const std::string kMessageColumns = "nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, szCalleePhone, "
                                        "szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, "
                                        "szPeerName, nReserveGroupNo, dtReserveTime";
    const std::string kMessageValues =
        "n, 1, ?2, '0212345678', '01012345678', '', 0, '안녕하세요', 0, 0, 0, 0, '', 0, ?2";
    const struct {
        const char* page;
        std::string table, columns, values;
        std::function<size_t(CQDBManager&)> read;
    } cases[] = {
        {"통화내역", "CallLog", "nCallLogNo, dtCallTime", "n, ?2",
         [](CQDBManager& db) {
             CCallLogTbDataList list;
             db.CallLog_GetPage_ByLogKind({}, 0, kPage, list);
             return list.m_listData.size();
         }},
        {"문자내역", "SmsLog", kMessageColumns, kMessageValues,
         [](CQDBManager& db) {
             CSmsLogTbDataList list;
             db.SmsLog_GetPage({}, 0, kPage, list);
             return list.m_listData.size();
         }},
        {"차단문자", "SmsBlockedLog", kMessageColumns + ", nBlock", kMessageValues + ", 1",
         [](CQDBManager& db) {
             CSmsLogTbDataList list;
             db.SmsBlockedLog_GetPage("", "", 0, kPage, list);
             return list.m_listData.size();
         }},
        {"통화메모", "CallMemo", "nCallMemoNo, nMemoType, dtInsTime, dtModTime",
         "500000 + n, 1, ?2, ?2",
         [](CQDBManager& db) {
             CCallMemoTbDataList list;
             db.CallMemo_GetPage({}, 0, kPage, list);
             return list.m_listData.size();
         }},
        {"할일메모", "TodoMemo", "nTodoMemoNo, dtInsTime, dtModTime", "n, ?2, ?2",
         [](CQDBManager& db) {
             CTodoMemoTbDataList list;
             db.TodoMemo_GetPage(0, kPage, list);
             return list.m_listData.size();
         }},
    };
    for (const auto& c : cases) {
        Seed(c.table, c.columns, c.values);
        size_t nRead = 0;
        const std::map<std::string, int> sorts = SortsOf([&] { nRead = c.read(m_db); });
        EXPECT_EQ(nRead, static_cast<size_t>(kPage)) << c.page;
        // The statements that read the seeded table.
        int nReads = 0;
        for (const auto& [sql, n] : sorts) {
            if (sql.find(" FROM " + c.table + " ") == std::string::npos)
                continue;
            ++nReads;
            EXPECT_EQ(n, 0) << c.page << ": " << sql;
        }
        EXPECT_GE(nReads, 1) << c.page;
    }
}

// A book's entries, read for the page's tree, and a group's, each in name
// order.
TEST_F(NewestFirstPages, ABooksAndAGroupsEntriesAreReadWithoutASort)
{
    // The company book, its entries' names in no order of their numbers.
    Seed("Address", "nAgType, nAgNo, nArNo, szArName", "3, 0, n, printf('사원%05d', (n * 7919) % ?1)");
    const struct {
        const char* read;
        std::function<std::vector<std::string>(CQDBManager&)> names;
    } cases[] = {
        {"the book's tree",
         [](CQDBManager& db) {
             CAddressbookTreeInfo root;
             EXPECT_EQ(db.Addressbook_GetRoot(3, "사내주소록", &root, false), DBRET_OK);
             std::vector<std::string> names;
             if (root.m_pAddressList)
                 for (const auto& entry : root.m_pAddressList->m_listData)
                     names.push_back(entry->m_strArName);
             return names;
         }},
        {"the group's list",
         [](CQDBManager& db) {
             CAddressTbDataList list;
             EXPECT_EQ(db.Address_GetList(3, 0, list), DBRET_OK);
             std::vector<std::string> names;
             for (const auto& entry : list.m_listData)
                 names.push_back(entry->m_strArName);
             return names;
         }},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        const std::map<std::string, int> sorts = SortsOf([&] { names = c.names(m_db); });
        ASSERT_EQ(names.size(), static_cast<size_t>(kRows)) << c.read;
        EXPECT_EQ(names.front(), "사원00000") << c.read;
        EXPECT_EQ(names.back(), "사원02999") << c.read;
        int nReads = 0;
        for (const auto& [sql, n] : sorts) {
            if (sql.find(" FROM Address ") == std::string::npos)
                continue;
            ++nReads;
            EXPECT_EQ(n, 0) << c.read << ": " << sql;
        }
        EXPECT_EQ(nReads, 1) << c.read;
    }
}

}  // namespace
