#include "CQDBManager.h"
#include "HistoryHeal.h"
#include "ProgramRunMark.h"
#include "delivered_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProgramRunMarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("run_mark_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_path = m_folder.string() + "/";
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(m_path, false, error)) << error;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    bool Start()
    {
        CQDBManager db;
        std::string error;
        EXPECT_TRUE(db.OpenDB(m_path, "Halvick.dat", error)) << error;
        return MarkProgramStart(db);
    }
    void End()
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(m_path, "Halvick.dat", error)) << error;
        MarkProgramEnd(db);
    }

    void LogIn(const std::string &strUserID)
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(m_path, "Halvick.dat", error)) << error;
        ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", strUserID), DBRET_OK);
    }
    // The user's histories owed a reading again: "" while the window is not
    // fixed, else its start; nullopt when nothing is owed.
    std::optional<std::string> Owed(const std::string &strUserID, const char *history = "SMS_FROM")
    {
        CQDBManager db;
        std::string error;
        EXPECT_TRUE(db.OpenDB(m_path, "Halvick.dat", error)) << error;
        std::string value;
        if (db.SysConfig_Get(strUserID, "HISTORY_HEAL", history, value) != DBRET_OK)
            return std::nullopt;
        return value;
    }

    fs::path m_folder;
    std::string m_path;
};

TEST_F(ProgramRunMarkTest, OnlyARunWithoutItsEndCounts)
{
    EXPECT_FALSE(Start()) << "a first start";
    EXPECT_TRUE(Start()) << "a start after a run that was killed";
    End();
    EXPECT_FALSE(Start()) << "a start after a normal end";
}

// A run that did not end in order owes the histories of the user whose login
// it held; an orderly end owes nothing, and what is owed stays until the
// heal has read it (a heal cut by another abrupt end keeps its window).
TEST_F(ProgramRunMarkTest, OnlyARunWithoutItsEndOwesTheLastUsersHistories)
{
    Start();
    LogIn("demo01");
    End();
    EXPECT_FALSE(Start()) << "an orderly end";
    EXPECT_EQ(Owed("demo01"), std::nullopt);

    EXPECT_TRUE(Start()) << "killed";
    EXPECT_EQ(Owed("demo01"), "");
    EXPECT_EQ(Owed("demo01", "CALL_FROM"), "");
    EXPECT_EQ(Owed("other01"), std::nullopt);

    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(m_path, "Halvick.dat", error)) << error;
        db.SetUserID("demo01");
        ASSERT_EQ(db.SysConfig_Set("demo01", "HISTORY_HEAL", "SMS_FROM", "2026-01-02 08:50:00"), DBRET_OK);
    }
    End();
    EXPECT_FALSE(Start());
    EXPECT_EQ(Owed("demo01"), "2026-01-02 08:50:00") << "an orderly end does not read it";
    EXPECT_TRUE(Start()) << "killed again before the heal";
    EXPECT_EQ(Owed("demo01"), "2026-01-02 08:50:00") << "the fixed window stays";

    // A start killed before any login owes the last user's again, harmlessly.
    LogIn("other01");
    EXPECT_TRUE(Start());
    EXPECT_EQ(Owed("other01"), "");
}

} // namespace
