// The start's database, opened and brought up to date on a thread of its
// own: what the start waits for is what opening it in place gave.
#include "CStartDatabase.h"
#include "db_fixture.h"
#include "schema_upgrade.h"
#include "text_index.h"

#include <fstream>

namespace fs = std::filesystem;

using StartDatabaseTest = DbFolderTest;

TEST_F(StartDatabaseTest, OpensBringsTheTablesUpToDateAndTellsTheTextIndexesMissing)
{
    std::string delivered;
    {
        CQDBManager db;
        OpenDelivered(db);
        delivered = SchemaDump(db);
    }
    CStartDatabase start;
    start.Begin(m_folder, true);
    start.Begin(m_folder, true); // a second call begins nothing more
    std::string error;
    ASSERT_TRUE(start.Wait(error)) << error;
    EXPECT_TRUE(start.DB().IsOpen());
    const std::string upgraded = SchemaDump(start.DB());
    EXPECT_NE(upgraded, delivered);
    EXPECT_TRUE(start.TextIndexesMissing());
    EXPECT_FALSE(start.TextIndexBuildRunning());

    // Nothing was left for the start to do in place.
    PrepareDatabaseBeforeTextIndexes(start.DB());
    EXPECT_EQ(SchemaDump(start.DB()), upgraded);
}

TEST_F(StartDatabaseTest, AFileThatCannotBeOpenedGivesTheOpeningsReason)
{
    const fs::path path = m_dir / CStartDatabase::kFileName;
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    CStartDatabase start;
    start.Begin(m_folder, false);
    std::string error;
    EXPECT_FALSE(start.Wait(error));
    EXPECT_NE(error.find("\n파일 위치="), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_FALSE(start.DB().IsOpen());
    EXPECT_FALSE(start.TextIndexesMissing());
    start.BeginTextIndexBuild({});
    EXPECT_FALSE(start.TextIndexBuildRunning());
}

TEST_F(StartDatabaseTest, AStartThatEndsBeforeTheDatabaseLeavesItClosed)
{
    {
        CStartDatabase unbegun;
        std::string error;
        EXPECT_FALSE(unbegun.Wait(error));
        EXPECT_FALSE(error.empty());
    }
    {
        // Begun and never waited for (the start ended at the control check).
        CStartDatabase start;
        start.Begin(m_folder, false);
    }
    CQDBManager db;
    OpenDelivered(db);
    EXPECT_TRUE(db.IsOpen());
}
