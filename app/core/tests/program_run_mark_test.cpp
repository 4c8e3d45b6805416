#include "CQDBManager.h"
#include "ProgramRunMark.h"
#include "delivered_files.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
