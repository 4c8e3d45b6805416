// The marker file that turns the version check off.
#include "NoVersionServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// Takes one folder through the states that matter to IsNoVersionServer: no such entry, a directory
// of that name, and an empty regular file, which alone gives true.
TEST(NoVersionServer, OnlyAReadableFileCounts)
{
    std::string pattern = (fs::path(::testing::TempDir()) / "nover.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern + "/";
    EXPECT_FALSE(IsNoVersionServer(folder));
    fs::create_directory(folder + "NO_VERSION_SERVER");
    EXPECT_FALSE(IsNoVersionServer(folder));
    // The directory has to go first, since an ofstream cannot open a path that is a directory.
    fs::remove(folder + "NO_VERSION_SERVER");
    std::ofstream(folder + "NO_VERSION_SERVER").close(); // empty: content does not matter
    EXPECT_TRUE(IsNoVersionServer(folder));
    EXPECT_FALSE(IsNoVersionServer(folder + "other/"));
    fs::remove_all(pattern);
}

} // namespace
