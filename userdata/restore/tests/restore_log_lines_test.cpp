// The lines the restores of call memos and to-do memos write in the daily
// log as their records grow. Each line opens, locks, writes and closes the
// day's file, and a backup holds tens of thousands of memos: a restore
// writes a line a thousand records (beside those of its first and last
// record and its sum), not the statements of each. Each restore runs over N
// records and over 2N, each time into an empty table, and what the N more
// records added is counted, in all and by the beginning of each line.
#include "LogLines.h"
#include "CUserData_GetImportList.h"
#include "fake_restore_host.h"
#include "restore_csv.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "db_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The records a line stands for.
constexpr int kRecordsALine = 1000;

struct LinesOfAKind {
    const char *prefix;
    // Lines for each kRecordsALine more records.
    int perThousand;
};

class RestoreLogLines : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "kim01");
        m_host = std::make_unique<FakeRestoreHost>(&m_db, m_folder + "AddressbookImport.dat");
        // The main window's log and its data layer's, into the same day's
        // file.
        m_host->Log().SetProgramFolder(m_folder);
        m_host->Log().SetEnabled(true);
        m_db.SetLogEnable(true);
    }

    struct Step {
        const char *name;
        const char *table;
        // The backup's line of record i.
        std::function<std::string(int i)> record;
        std::function<int(CUserData_GetImportList &, const std::string &path)> restore;
        std::vector<LinesOfAKind> perThousand;
    };

    // The lines of each kind (and, last, of all kinds) one restore of n
    // records wrote, into an empty table (emptied beside the data layer,
    // whose statements are logged).
    std::vector<int> LinesOfOneRestore(const Step &step, int n)
    {
        m_db.Connection().execDML(std::string("DELETE FROM ") + step.table);
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(step.record(i));
        const std::string path = m_folder + "backup.csv";
        WriteCsv(path, lines);
        CUserData_GetImportList restore(*m_host);
        const std::string before = ReadLogFile();
        EXPECT_EQ(step.restore(restore, path), kRestoreOk);
        EXPECT_EQ(RowCount(m_db, step.table), n);
        const std::string after = ReadLogFile();
        std::vector<int> counts;
        for (const LinesOfAKind &kind : step.perThousand)
            counts.push_back(LinesBeginningWith(after, kind.prefix) - LinesBeginningWith(before, kind.prefix));
        counts.push_back(LinesBeginningWith(after, "") - LinesBeginningWith(before, ""));
        return counts;
    }

    CQDBManager m_db;
    std::unique_ptr<FakeRestoreHost> m_host;
};

TEST_F(RestoreLogLines, AThousandRecordsWriteTheLineTheRestoreNamesAndNoMore)
{
    const Step steps[] = {
        // Memos of no call, stored here without asking the service.
        {"the call memos",
         "CallMemo",
         [](int i) {
             return "0701,0212345678,홍길동,제목" + std::to_string(i) + ",진행," +
                    (i % 2 ? "2024-01-01 10:00:00" : "") + ",내용,1,";
         },
         [](CUserData_GetImportList &r, const std::string &path) { return r.Import_PriCallMemo(path); },
         {{"CUserData_GetImportList::Import_PriCallMemo() 레코드 ", 1}}},
        {"the to-do memos",
         "TodoMemo",
         [](int i) {
             return "할 일 " + std::to_string(i) + ",10,20,300,250," + std::to_string(i % 6) + "," +
                    (i % 2 ? "2024-01-01 10:00:00" : "");
         },
         [](CUserData_GetImportList &r, const std::string &path) { return r.Import_TodoMemo(path); },
         {{"CUserData_GetImportList::Import_TodoMemo() 레코드 ", 1}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<int> once = LinesOfOneRestore(step, kRecordsALine);
        const std::vector<int> twice = LinesOfOneRestore(step, 2 * kRecordsALine);
        ASSERT_EQ(once.size(), twice.size());
        int perThousand = 0;
        for (size_t k = 0; k < step.perThousand.size(); ++k) {
            EXPECT_EQ(twice[k] - once[k], step.perThousand[k].perThousand) << step.perThousand[k].prefix;
            perThousand += step.perThousand[k].perThousand;
        }
        // Nothing else grows with the records.
        EXPECT_EQ(twice.back() - once.back(), perThousand);
        EXPECT_GT(once.back(), 0);
    }
}

} // namespace
