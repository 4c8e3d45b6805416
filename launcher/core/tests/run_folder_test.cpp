// The patch's run folder: a fresh private folder each run, and the folders of
// earlier runs swept first, without touching what is not ours.
#include "RunFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(RunFolder, EarlierRunsGoWhatIsNotOursStays)
{
    TempFolder base("run-folder");
    TempFolder outside("run-folder-outside");
    ASSERT_FALSE(base.Path().empty());
    const fs::path b = base.Path();

    fs::create_directories(b / "ostrand-abc123" / "inner");
    std::ofstream(b / "ostrand-abc123" / "Halvick_Update") << "old patch";
    fs::create_directories(b / "ostrand-def456");
    fs::create_directory_symlink(outside.Path(), b / "ostrand-def456" / "link");
    std::ofstream(outside.Path() / "keep") << "not ours to remove";
    fs::create_directories(b / "ostrand-short");      // not a run folder's name
    fs::create_directories(b / "other-abc123");       // another prefix
    std::ofstream(b / "ostrand-file12") << "a file";  // not a folder
    fs::create_directory_symlink(outside.Path(), b / "ostrand-link12"); // a link, not a folder

    const fs::path made = MakeRunFolder(b);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(made.parent_path(), b);
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);

    EXPECT_FALSE(fs::exists(b / "ostrand-abc123"));
    EXPECT_FALSE(fs::exists(b / "ostrand-def456"));
    EXPECT_TRUE(fs::exists(outside.Path() / "keep")) << "a link inside was followed";
    EXPECT_TRUE(fs::exists(b / "ostrand-short"));
    EXPECT_TRUE(fs::exists(b / "other-abc123"));
    EXPECT_TRUE(fs::is_regular_file(b / "ostrand-file12"));
    EXPECT_TRUE(fs::is_symlink(b / "ostrand-link12"));

    // The next run sweeps this one.
    const fs::path next = MakeRunFolder(b);
    ASSERT_FALSE(next.empty());
    EXPECT_NE(next, made);
    EXPECT_FALSE(fs::exists(made));
}

TEST(RunFolder, AMissingBaseIsMade)
{
    TempFolder base("run-folder");
    const fs::path made = MakeRunFolder(base.Path() / "Temp Files");
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(fs::is_directory(made));
}

} // namespace
