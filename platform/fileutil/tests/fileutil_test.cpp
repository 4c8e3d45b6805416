/*
 * Checks the file helpers against a real folder: replaces and moves that happen whole or not at
 * all, bounded reads, the sweep of leftover temporaries, and the folder lock. The fixture gives
 * each of its tests a fresh, empty folder, and many checks compare the full list of names in it,
 * so a stray temporary shows up as an extra name. Cases in one test share that folder, so a loop
 * has to clear its target before the next round.
 */
#include "FileLock.h"
#include "PrivateFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileutilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so the string must be writable, and it holds the
        // real name afterwards.
        std::string pattern = (fs::path(::testing::TempDir()) / "fileutil_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A file that cannot be opened reads as empty, so a match with non-empty text also proves that
    // the file is there.
    static std::string Read(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A set, because a folder is listed in no fixed order. Subfolders and links count by their own
    // names and are not entered.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path m_folder;
};

TEST(Fileutil, ParentFolderIsTheFolderPart)
{
    struct Case {
        const char *path;
        const char *parent;
    };
    // "/name" is the edge case: cutting at its only slash would leave an empty string instead of
    // the root.
    const Case cases[] = {{"name", "."}, {"/name", "/"}, {"a/name", "a"}, {"/a/b/name", "/a/b"}};
    for (const Case &c : cases)
        EXPECT_EQ(fileutil::ParentFolder(c.path), c.parent) << c.path;
}

TEST_F(FileutilTest, AReplaceThatFailsLeavesWhatWasThereAndNoTemporaryFile)
{
    struct Case {
        const char *what;
        std::string name;
        bool isFolder;
    };
    // ".tmp.XXXXXX" adds 11 bytes, so 250 becomes 261, past the usual limit of 255, while the bare
    // 250 still fits and lets the old file be made first. In the second case the target is a
    // folder, which a rename cannot replace with a file.
    const Case cases[] = {
        // With the temporary suffix the name is longer than a file system allows.
        {"the temporary file cannot be made", std::string(250, 'n'), false},
        {"the rename fails", "a folder", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = m_folder / c.name;
        // The file that must survive: the target itself, or a file inside it when the target is a
        // folder.
        const fs::path old = c.isFolder ? path / "inside" : path;
        fs::create_directories(old.parent_path());
        std::ofstream(old, std::ios::binary) << "old";

        EXPECT_FALSE(fileutil::ReplaceFile(path.string(), "new"));
        EXPECT_EQ(Names(), std::set<std::string>{c.name});
        EXPECT_EQ(Read(old), "old");
        fs::remove_all(path);
    }
}

// A file read back that someone else may have put in place: only a regular
// file of at most the bound, never through a link.
TEST_F(FileutilTest, ABoundedReadTakesOnlyARegularFileWithinItsBound)
{
    // Five bytes, so the bounds 5 and 4 below lie on either side of the limit.
    ASSERT_TRUE(fileutil::ReplaceFile((m_folder / "small").string(), "12345"));
    ASSERT_TRUE(fileutil::ReplaceFile((m_folder / "large").string(), std::string(20000, 'x')));
    fs::create_symlink(m_folder / "small", m_folder / "link");
    // Nobody writes to this fifo, so a plain blocking open for reading would hang here rather than
    // fail.
    ASSERT_EQ(::mkfifo((m_folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(m_folder / "folder");
    struct Case {
        const char *name;
        size_t maxBytes;
        fileutil::ReadResult result;
        const char *contents;
        int error;
    };
    const Case cases[] = {
        {"small", 5, fileutil::ReadResult::Read, "12345", 0},
        {"small", 4, fileutil::ReadResult::Failed, "", EFBIG},
        {"large", 19999, fileutil::ReadResult::Failed, "", EFBIG},
        {"missing", 5, fileutil::ReadResult::Missing, "", ENOENT},
        {"link", 5, fileutil::ReadResult::Failed, "", ELOOP},
        {"fifo", 5, fileutil::ReadResult::Failed, "", EINVAL},
        {"folder", 5, fileutil::ReadResult::Failed, "", EINVAL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.maxBytes));
        // Starting with text shows that a failed read empties the string instead of leaving the
        // caller's old contents.
        std::string contents = "before";
        errno = 0;
        EXPECT_EQ(fileutil::ReadBoundedFile((m_folder / c.name).string(), c.maxBytes, contents), c.result);
        if (c.result != fileutil::ReadResult::Read) {
            EXPECT_EQ(errno, c.error);
        }
        EXPECT_EQ(contents, c.contents);
    }
    // The bound itself is allowed: 20000 bytes within 20000 are read, where 19999 failed above.
    std::string whole;
    EXPECT_EQ(fileutil::ReadBoundedFile((m_folder / "large").string(), 20000, whole), fileutil::ReadResult::Read);
    EXPECT_EQ(whole.size(), 20000u);
}

// A temporary file holds its contents and goes with its object unless it
// was moved into place; a hidden one has no name in the folder meanwhile,
// so that a program ended before the move leaves nothing there.
TEST_F(FileutilTest, ATemporaryFileIsNamedOnlyByItsMoveAndGoesOtherwise)
{
    const fs::path path = m_folder / "target";
    struct Case {
        fileutil::TempPlace place;
        bool bMove;
        const char *name;
    } const cases[] = {
        {fileutil::TempPlace::Hidden, false, "hidden, not moved"},
        {fileutil::TempPlace::Hidden, true, "hidden, moved"},
        {fileutil::TempPlace::Beside, false, "beside, not moved"},
        {fileutil::TempPlace::Beside, true, "beside, moved"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case that moved its file leaves the target behind, which would spoil the next case's
        // list of names.
        fs::remove(path);
        std::string tempPath;
        {
            // The inner scope ends the object's life before the last listing, so that listing also
            // shows what the destructor did.
            fileutil::PrivateTempFile temp(path.string(), "contents", c.place);
            ASSERT_TRUE(temp.Written());
            tempPath = temp.Path();
            EXPECT_EQ(Read(tempPath), "contents");
            if (c.place == fileutil::TempPlace::Hidden) {
                // Needs a test folder on a file system that can hold a file without a name;
                // elsewhere Hidden lies Beside and has one.
                EXPECT_TRUE(Names().empty());
                EXPECT_GE(temp.Fd(), 0);
            } else {
                EXPECT_EQ(fs::path(tempPath).parent_path(), m_folder);
                EXPECT_EQ(Names(), std::set<std::string>{fs::path(tempPath).filename().string()});
            }
            if (c.bMove) {
                ASSERT_TRUE(temp.MoveOver(path.string()));
            }
        }
        EXPECT_EQ(Names(), c.bMove ? std::set<std::string>{"target"} : std::set<std::string>{});
        if (c.bMove) {
            EXPECT_EQ(Read(path), "contents");
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            // The mask drops the file type from st_mode and leaves the permission bits.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
    }
}

// Over a file, MoveOver replaces it whole and MoveNew leaves it; neither
// leaves a name of its own behind.
TEST_F(FileutilTest, AMoveReplacesOnlyWhenAskedTo)
{
    const fs::path path = m_folder / "target";
    for (const fileutil::TempPlace place : {fileutil::TempPlace::Hidden, fileutil::TempPlace::Beside}) {
        SCOPED_TRACE(static_cast<int>(place));
        std::ofstream(path) << "old";
        {
            fileutil::PrivateTempFile refused(path.string(), "new", place);
            // Cleared so that EEXIST can only come from the move.
            errno = 0;
            EXPECT_FALSE(refused.MoveNew(path.string()));
            EXPECT_EQ(errno, EEXIST);
        }
        EXPECT_EQ(Read(path), "old");
        {
            fileutil::PrivateTempFile replacing(path.string(), "new", place);
            EXPECT_TRUE(replacing.MoveOver(path.string()));
        }
        EXPECT_EQ(Read(path), "new");
        // Both objects are gone by now, so this covers the temporary of the refused move as well
        // as that of the replacing one.
        EXPECT_EQ(Names(), std::set<std::string>{"target"});
        // MoveNew succeeds only when the name is free.
        fs::remove(path);
        {
            fileutil::PrivateTempFile fresh(path.string(), "fresh", place);
            EXPECT_TRUE(fresh.MoveNew(path.string()));
        }
        EXPECT_EQ(Read(path), "fresh");
    }
    // A folder that is not there is made only when asked for.
    const fs::path missing = m_folder / "missing" / "target";
    // This must come before ReplaceFile, which makes the missing folder.
    EXPECT_FALSE(fileutil::ReplaceFileInFolder(missing.string(), "x"));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_TRUE(fileutil::ReplaceFile(missing.string(), "x"));
    EXPECT_EQ(Read(missing), "x");
}

// What a program ended before the move left beside a file goes at the next
// start: the temporaries and the engine's files beside them, nothing else.
TEST_F(FileutilTest, TheLeftoversOfTemporariesBesideAFileGo)
{
    const fs::path path = m_folder / "Halvick.dat";
    // The two Zz9Yy8 names have no temporary of their own beside them: an engine file goes even
    // when it is left alone.
    const char *const leftovers[] = {"Halvick.dat.tmp.a1B2c3", "Halvick.dat.tmp.a1B2c3-journal",
                                     "Halvick.dat.tmp.Zz9Yy8-wal", "Halvick.dat.tmp.Zz9Yy8-shm"};
    // Near misses: "short" has five characters instead of six, ".old" is no ending of the
    // engine's, and the stems of two others differ. "folder" does have six, so only its being a
    // folder keeps it.
    const char *const kept[] = {"Halvick.dat", "Halvick_2.dat", "Halvick.dat.tmp.short", "Halvick.dat.tmp.a1B2c3.old",
                                "Other.dat.tmp.a1B2c3", "Halvick.dat.tmp.folder"};
    for (const char *name : leftovers)
        std::ofstream(m_folder / name) << "x";
    for (const char *name : kept)
        if (std::string(name) != "Halvick.dat.tmp.folder")
            std::ofstream(m_folder / name) << "x";
    fs::create_directory(m_folder / "Halvick.dat.tmp.folder");
    fs::create_symlink(m_folder / "Halvick.dat", m_folder / "Halvick.dat.tmp.link00");
    EXPECT_EQ(fileutil::RemoveTempLeftovers(path.string()), 4);
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    // "link00" has six characters too; it stays because it is a link and not a regular file.
    expected.insert("Halvick.dat.tmp.link00");
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(fileutil::RemoveTempLeftovers((m_folder / "missing" / "Halvick.dat").string()), 0);
}

TEST_F(FileutilTest, AFolderLockShutsOutOthersUntilItGoes)
{
    // flock belongs to the open file, not to the process, so this separate descriptor can stand in
    // for another program.
    const int other = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    {
        const fileutil::FolderLock lock(m_folder.string());
        ASSERT_TRUE(lock.Held());
        // LOCK_NB makes a taken lock fail at once; without it the test would wait on itself for
        // good.
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);

    EXPECT_FALSE(fileutil::FolderLock((m_folder / "missing").string()).Held());
}

} // namespace
