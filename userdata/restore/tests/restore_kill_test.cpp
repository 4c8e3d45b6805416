// The program ended (SIGKILL) while the login's check restores the user's
// to-do memos from the server's copy: the next login finds a whole copy or
// none, restores what is missing once, and no decrypted copy of the user's
// data stays on the disk.
#include "KillBetweenCommits.h"
#include "db_fixture.h"
#include "restore_csv.h"
#include "restore_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class RestoreKillTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
        fs::create_directories(m_scratchBase);
        ::chmod(m_scratchBase.c_str(), 0700);
    }
    int Stored()
    {
        int n = -1;
        m_db.TodoMemo_GetCount(n);
        return n;
    }
    // Folders of decrypted copies left in the scratch place.
    std::vector<std::string> ScratchLeft() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_scratchBase))
            names.push_back(entry.path().filename().string());
        return names;
    }
    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
    std::string m_scratchBase = m_folder + "run";
};

TEST_F(RestoreKillTest, AToDoRestoreCutByTheProgramsEndIsDoneWholeAtTheNextLogin)
{
    constexpr int kRows = 3000;
    const std::string copy = m_folder + "todo-copy.csv";
    std::vector<std::string> lines;
    for (int i = 0; i < kRows; ++i)
        lines.push_back("할 일 " + std::to_string(i) + ",100,100,300,300,2,2026-01-01 10:00:00");
    WriteCsv(copy, lines);

    const test_support::KillResult run = test_support::RunAndKillBetweenCommits(
        {TODO_RESTORE_CHILD, m_folder, "user01", copy, m_scratchBase}, m_folder + "Halvick.dat",
        "SELECT COUNT(*) FROM TodoMemo", 20);
    ASSERT_NE(run.strWhy, "did not start");
    // Killed as soon as rows showed, or (once they show all at once) ended
    // by itself: either way the table holds the whole copy or nothing.
    const int nAfterKill = Stored();
    EXPECT_TRUE(nAfterKill == 0 || nAfterKill == kRows) << nAfterKill << " rows; " << run.strWhy;

    // The next login's check.
    restore_run::RunSyncCheck(m_db, m_log, "user01", copy, m_scratchBase, m_folder + "AddressbookImport.dat");
    EXPECT_EQ(Stored(), kRows);
    EXPECT_EQ(ScratchLeft(), std::vector<std::string>{}) << "the killed run's decrypted copy is gone";
}

} // namespace
