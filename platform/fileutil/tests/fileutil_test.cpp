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
        std::string pattern = (fs::path(::testing::TempDir()) / "fileutil_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static std::string Read(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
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
    const Case cases[] = {
        // With the temporary suffix the name is longer than a file system allows.
        {"the temporary file cannot be made", std::string(250, 'n'), false},
        {"the rename fails", "a folder", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = m_folder / c.name;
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
    ASSERT_TRUE(fileutil::ReplaceFile((m_folder / "small").string(), "12345"));
    ASSERT_TRUE(fileutil::ReplaceFile((m_folder / "large").string(), std::string(20000, 'x')));
    fs::create_symlink(m_folder / "small", m_folder / "link");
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
        std::string contents = "before";
        errno = 0;
        EXPECT_EQ(fileutil::ReadBoundedFile((m_folder / c.name).string(), c.maxBytes, contents), c.result);
        if (c.result != fileutil::ReadResult::Read) {
            EXPECT_EQ(errno, c.error);
        }
        EXPECT_EQ(contents, c.contents);
    }
    std::string whole;
    EXPECT_EQ(fileutil::ReadBoundedFile((m_folder / "large").string(), 20000, whole), fileutil::ReadResult::Read);
    EXPECT_EQ(whole.size(), 20000u);
}

TEST_F(FileutilTest, ATemporaryFileIsRemovedUnlessReleased)
{
    const fs::path path = m_folder / "target";
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release);
        std::string tempPath;
        {
            fileutil::PrivateTempFile temp(path.string(), "contents");
            ASSERT_TRUE(temp.Written());
            tempPath = temp.Path();
            EXPECT_EQ(fs::path(tempPath).parent_path(), m_folder);
            EXPECT_EQ(Read(tempPath), "contents");
            if (release)
                temp.Release();
        }
        EXPECT_EQ(fs::exists(tempPath), release);
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(FileutilTest, AFolderLockShutsOutOthersUntilItGoes)
{
    const int other = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    {
        const fileutil::FolderLock lock(m_folder.string());
        ASSERT_TRUE(lock.Held());
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);

    EXPECT_FALSE(fileutil::FolderLock((m_folder / "missing").string()).Held());
}

} // namespace
