// The saved user identifier sent with the patch request.
#include "CQDBManager.h"
#include "SavedUserId.h"
#include "delivered_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// Follows ReadSavedUserId from a folder without a database, through newly created databases that
// hold no id yet, to one with two stored ids, of which only demo01 may come back.
TEST(SavedUserId, ReadsTheWholePcSettingOnly)
{
    std::string pattern = (fs::path(::testing::TempDir()) / "saved_user.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern + "/";

    // No database: nothing, and none is created.
    EXPECT_EQ(ReadSavedUserId(folder), "");
    EXPECT_FALSE(fs::exists(folder + "Halvick.dat"));

    std::string error;
    ASSERT_TRUE(CreateDeliveredDatabases(folder, false, error)) << error;
    EXPECT_EQ(ReadSavedUserId(folder), "");
    {
        CQDBManager db;
        ASSERT_TRUE(db.OpenDB(folder, "Halvick.dat", error)) << error;
        // This row is the decoy: a read that ignored the first argument could return other.
        ASSERT_EQ(db.SysConfig_Set("someone", "AUTO_LOGIN", "USER_ID", "other"), DBRET_OK);
        ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", "demo01"), DBRET_OK);
        // Closed before the read below, which opens the folder on its own.
        db.CloseDB();
    }
    EXPECT_EQ(ReadSavedUserId(folder), "demo01");
    fs::remove_all(pattern);
}

} // namespace
