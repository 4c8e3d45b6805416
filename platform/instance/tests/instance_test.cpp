/*
 * Checks the naming of lock files, the choice of the run-time folder, and the instance lock within
 * one process and between two. The lock finds its folder through the environment, so the fixture
 * points XDG_RUNTIME_DIR and TMPDIR at folders of its own and puts the old values back afterwards.
 * This keeps the tests apart from a program running in the same session, and lets a test steer the
 * choice of folder by changing a variable.
 */
#include "InstanceLock.h"
#include "RuntimeFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The two names differ only in their last four characters, so the tests also show that the whole
// name counts.
constexpr const char *kMainMutex = "7A91C3E4-5B2D-4f86-A0C7-E4D29B16BBBB";
constexpr const char *kLauncherMutex = "7A91C3E4-5B2D-4f86-A0C7-E4D29B16AAAA";

// lstat reports a link as a link, so comparing with S_IFDIR also proves a real folder. 0 means
// that nothing is there.
unsigned ModeOf(const fs::path &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Waits at most a bound for the child, killing it when the bound passes, so
// a child that hangs fails the test instead of hanging it.
std::optional<int> WaitChild(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG, waitpid returns 0 while the child runs, so this polls about every 5 ms.
        // After the bound, the blocking waitpid that follows SIGKILL reaps the child.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

// Every test gets its own run-time and temp folders through the environment,
// as a session would give them.
class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SaveEnv("XDG_RUNTIME_DIR");
        SaveEnv("TMPDIR");
        std::string pattern = (fs::path(::testing::TempDir()) / "instance_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // create_directory leaves the mode to the umask, often 0755, which the code under test
        // would pass over; hence the chmod to 0700 below.
        fs::create_directory(m_folder / "runtime");
        fs::create_directory(m_folder / "tmp");
        ::chmod((m_folder / "runtime").c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", (m_folder / "runtime").c_str(), 1);
        ::setenv("TMPDIR", (m_folder / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        for (const auto &[name, value] : m_savedEnv) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // Copies the value, since a later setenv may invalidate getenv's pointer. nullopt keeps an
    // unset variable apart from an empty one, so that TearDown can unset it again.
    void SaveEnv(const char *name)
    {
        const char *value = std::getenv(name);
        m_savedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    fs::path Fallback() const { return m_folder / "tmp" / ("hv-halvick-" + std::to_string(::geteuid())); }

    fs::path m_folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnv;
};

TEST(InstanceLockName, IsTheEscapedNameWithItsSuffix)
{
    struct Case {
        std::string name;
        std::optional<std::string> fileName;
    };
    // Escaping goes byte by byte, so the one Korean letter, three bytes in UTF-8, gives three
    // escapes. The suffix takes 5 bytes: 250 + 5 = 255 just fits, 251 + 5 = 256 does not.
    const Case cases[] = {
        {kMainMutex, std::string(kMainMutex) + ".lock"},
        {"a_b-C9", "a_b-C9.lock"},
        {"..", "%2E%2E.lock"},
        {"../x/y", "%2E%2E%2Fx%2Fy.lock"},
        {"한", "%ED%95%9C.lock"},
        {"a b\n", "a%20b%0A.lock"},
        {"", std::nullopt},
        {std::string(250, 'n'), std::string(250, 'n') + ".lock"},
        {std::string(251, 'n'), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstanceLockFileName(c.name), c.fileName) << c.name;
}

TEST_F(InstanceTest, TheRuntimeFolderIsPrivateAndFallsBackToTemp)
{
    struct Case {
        const char *what;
        std::optional<std::string> runtime; // nullopt: unset
        unsigned runtimeMode;
        fs::path expected;
    };
    const fs::path runtime = m_folder / "runtime";
    // The cases that expect Fallback() share one folder: the first of them makes it, and the later
    // ones find it there and must accept it.
    const Case cases[] = {
        {"private XDG_RUNTIME_DIR", runtime.string(), 0700, runtime / "hv-halvick"},
        {"XDG_RUNTIME_DIR open to others", runtime.string(), 0755, Fallback()},
        {"relative XDG_RUNTIME_DIR", std::string("runtime"), 0700, Fallback()},
        {"missing XDG_RUNTIME_DIR folder", (m_folder / "none").string(), 0700, Fallback()},
        {"no XDG_RUNTIME_DIR", std::nullopt, 0700, Fallback()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(runtime.c_str(), c.runtimeMode);
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(HalvickRuntimeFolder(), c.expected.string());
        EXPECT_EQ(ModeOf(c.expected), S_IFDIR | 0700);
    }
}

TEST_F(InstanceTest, AnOwnLooseFallbackIsClosedAndAForeignOneRefused)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::create_directory(Fallback());
    ::chmod(Fallback().c_str(), 0777);
    EXPECT_EQ(HalvickRuntimeFolder(), Fallback().string());
    EXPECT_EQ(ModeOf(Fallback()), S_IFDIR | 0700);

    fs::remove(Fallback());
    fs::create_directory(m_folder / "elsewhere");
    // mkdir reports that the name exists, and the check then sees a link. It is refused even
    // though the folder behind it belongs to this user.
    fs::create_directory_symlink(m_folder / "elsewhere", Fallback());
    EXPECT_EQ(HalvickRuntimeFolder(), std::nullopt) << "a symbolic link in the temp folder";

    // Only root can give a folder away, so other users skip this part. The mode is set to 0700 to
    // leave the owner as the only reason for refusal.
    if (::geteuid() == 0) {
        fs::remove(Fallback());
        fs::create_directory(Fallback());
        ASSERT_EQ(::chown(Fallback().c_str(), 65534, 65534), 0);
        ::chmod(Fallback().c_str(), 0700);
        EXPECT_EQ(HalvickRuntimeFolder(), std::nullopt) << "a folder of another user";
    }
}

TEST_F(InstanceTest, ASecondLockOfTheSameNameSeesTheFirstUntilItGoes)
{
    // Held by pointer so that the lock can be dropped in the middle of the test.
    auto first = std::make_unique<CInstanceLock>(kMainMutex);
    EXPECT_TRUE(first->Held());
    EXPECT_FALSE(first->IsAnotherRunning());
    EXPECT_EQ(ModeOf(m_folder / "runtime" / "hv-halvick" / (std::string(kMainMutex) + ".lock")), S_IFREG | 0600);

    const CInstanceLock second(kMainMutex);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.IsAnotherRunning());

    const CInstanceLock other(kLauncherMutex);
    EXPECT_TRUE(other.Held()) << "another name is another mutex";
    EXPECT_FALSE(other.IsAnotherRunning());

    EXPECT_TRUE(IsInstanceHeldByAnother(kMainMutex));
    EXPECT_FALSE(IsInstanceHeldByAnother("no one holds this")) << "a free name is free";

    // second is still alive but closed its descriptor when it was refused, so nothing holds the
    // name after this.
    first.reset();
    // Looking at a free name does not keep it.
    EXPECT_FALSE(IsInstanceHeldByAnother(kMainMutex));
    const CInstanceLock third(kMainMutex);
    EXPECT_TRUE(third.Held());
    EXPECT_FALSE(third.IsAnotherRunning());
}

TEST_F(InstanceTest, ALockHeldByAnotherProcessIsSeenAndGoesWithIt)
{
    // The child writes its byte only after trying for the lock, so the parent's read waits until
    // the lock is settled.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: returning would run the fixture's TearDown in it and
    // delete the folder the parent still uses.
    if (child == 0) {
        ::close(ready[0]);
        const CInstanceLock lock(kMainMutex);
        const char held = lock.Held() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1)
            ::_exit(2);
        ::pause(); // until the parent kills it
        ::_exit(0);
    }
    ::close(ready[1]);
    // The parent has closed its own writing end, so if the child dies early, read returns 0
    // instead of blocking for good.
    char held = 0;
    EXPECT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    {
        const CInstanceLock mine(kMainMutex);
        EXPECT_TRUE(mine.IsAnotherRunning());
        EXPECT_FALSE(mine.Held());
    }
    EXPECT_TRUE(IsInstanceHeldByAnother(kMainMutex));

    // A process that dies without cleaning up leaves no lock behind.
    ::kill(child, SIGKILL);
    // kill returns before the child is gone; only after the wait are its descriptors surely closed
    // and the lock free.
    const std::optional<int> status = WaitChild(child);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_FALSE(IsInstanceHeldByAnother(kMainMutex));
    const CInstanceLock after(kMainMutex);
    EXPECT_TRUE(after.Held());
    EXPECT_FALSE(after.IsAnotherRunning());
}

TEST_F(InstanceTest, WithoutAUsableFolderTheStartGoesOn)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::create_directory(m_folder / "elsewhere");
    fs::create_directory_symlink(m_folder / "elsewhere", Fallback());
    const CInstanceLock lock(kMainMutex);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.IsAnotherRunning());
    // Nothing was written through the link either.
    EXPECT_TRUE(fs::is_empty(m_folder / "elsewhere"));
}

} // namespace
