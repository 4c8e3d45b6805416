/*
 * Crashes child processes on purpose and checks what the crash handler leaves behind. Each test
 * gets a fresh temporary folder; CrashChild forks, installs the handler in the child and runs the
 * crash there, while the parent waits with a time limit. The parent then judges the exit status,
 * the files in the dump folder and the child's stderr, which is kept in a file. Checks that must
 * run inside the child report their result through its exit code.
 */
#include "CrashDump.h"
#include "ThreadCrashStack.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *kBuildText = "Halvick 1.0.0.1 (test build)";

// Compared with the depth, never reached: it keeps the compiler from seeing
// an endless recursion and turning it into a loop.
volatile int g_neverDepth = -1;

// Uses up the stack by recursion. Each level holds a volatile array of 4096 bytes, so a stack of 8
// MiB is gone in at most 2048 levels. Without noinline, several levels could be merged into one
// frame.
__attribute__((noinline)) int OverflowStack(int depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth == g_neverDepth)
        return frame[0];
    // The addition after the call keeps this from being a tail call, which could reuse the same
    // frame and never overflow.
    return OverflowStack(depth + 1) + frame[0];
}

void WriteThroughNull()
{
    // The pointer and what it points to are both volatile, so the compiler can neither assume the
    // null value nor drop the store.
    volatile int *volatile pointer = nullptr;
    *pointer = 1;
}

// A call through a pointer to memory that holds no code, as a handler left
// in freed memory is called.
__attribute__((noinline)) void CallThroughABadPointer()
{
    using Fn = void (*)();
    // Volatile hides the address from the compiler, so a real indirect call is made.
    volatile std::uintptr_t nowhere = 0x10;
    reinterpret_cast<Fn>(nowhere)();
}

void DivideByZero()
{
    // Both operands unknown to the compiler, so that it has to divide.
    volatile int one = 1;
    volatile int zero = 0;
    volatile int result = one / zero;
    (void)result;
}

// A file that cannot be opened reads as empty, so a search for expected text then fails in the
// test that made it.
std::string Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the type bits together with the permissions, so callers compare with values such as
// S_IFREG | 0600. lstat looks at a symbolic link itself instead of its target, and 0 stands for a
// path that cannot be examined.
unsigned ModeOf(const fs::path &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Waits at most a bound for the child, killing it when the bound passes, so
// that a handler that hangs fails the test instead of hanging it.
std::optional<int> WaitChild(pid_t pid)
{
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG, waitpid returns 0 while the child still runs, and the loop goes on.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // The killed child has been waited for by now, so no zombie is left; its status is dropped
    // because nullopt already means that it hung.
    return std::nullopt;
}

class CrashDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
        std::string pattern = (fs::path(::testing::TempDir()) / "crashdump_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Runs crash in a child that installed the handler with dumpFolder; its
    // stderr goes to a file. The child's exit status, or nullopt when it hung.
    std::optional<int> CrashChild(const fs::path &dumpFolder, const std::function<void()> &crash)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            // O_TRUNC empties the file for each child, so after several runs in one test it holds
            // only the last child's output.
            const int err = ::open((m_folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, STDERR_FILENO);
            // The result is not checked here: some tests pass a folder that cannot be used and
            // look at what happens then.
            InstallCrashDumpHandler(dumpFolder.string(), kBuildText);
            // A crash function that returns leads to exit code 0, which the tests expecting 128
            // plus a signal number tell apart from a handled crash. _exit skips the exit handlers
            // and stream buffers copied from the parent by the fork.
            crash();
            ::_exit(0);
        }
        if (child < 0)
            return std::nullopt;
        return WaitChild(child);
    }

    // Lists whatever the folder holds, not just names that look like reports, so a stray file
    // changes the count. A missing folder gives an empty list.
    std::vector<fs::path> Reports(const fs::path &folder) const
    {
        std::vector<fs::path> reports;
        if (fs::is_directory(folder)) {
            for (const fs::directory_entry &entry : fs::directory_iterator(folder))
                reports.push_back(entry.path());
        }
        return reports;
    }

    fs::path m_folder;
};

// Runs raised signals and real faults through the same checks. The process must exit by itself
// with 128 plus the signal number, so SIGSEGV, number 11, gives 139.
TEST_F(CrashDumpTest, EveryFatalSignalLeavesAPrivateReportAndANonZeroExit)
{
    struct Case {
        const char *what;
        std::function<void()> crash;
        int signal;
    };
    const Case cases[] = {
        {"raised SIGSEGV", [] { ::raise(SIGSEGV); }, SIGSEGV},
        {"raised SIGBUS", [] { ::raise(SIGBUS); }, SIGBUS},
        {"raised SIGILL", [] { ::raise(SIGILL); }, SIGILL},
        {"raised SIGFPE", [] { ::raise(SIGFPE); }, SIGFPE},
        {"raised SIGABRT", [] { ::raise(SIGABRT); }, SIGABRT},
        {"a write through a null pointer", WriteThroughNull, SIGSEGV},
        {"an integer division by zero", DivideByZero, SIGFPE},
        {"abort()", [] { std::abort(); }, SIGABRT},
        {"a stack overflow", [] { OverflowStack(0); }, SIGSEGV},
    };
    // The name begins with that of the test program, so renaming the executable means changing
    // this pattern. The serial part is optional.
    const std::regex reportName(R"(crashdump_test_\d{8}_\d{6}(_\d+)?\.dmp\.txt)");
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A missing data folder is made by the installation.
        const fs::path dumpFolder = m_folder / std::to_string(++run) / "HV Halvick";

        const std::optional<int> status = CrashChild(dumpFolder, c.crash);

        ASSERT_TRUE(status.has_value()) << "the child hung";
        // A child killed by its signal has no exit code to read, so this comes before WEXITSTATUS.
        ASSERT_TRUE(WIFEXITED(*status)) << "died of signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal);
        EXPECT_EQ(ModeOf(dumpFolder), S_IFDIR | 0700);
        const std::vector<fs::path> reports = Reports(dumpFolder);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(std::regex_match(reports[0].filename().string(), reportName)) << reports[0];
        EXPECT_EQ(ModeOf(reports[0]), S_IFREG | 0600);
        const std::string report = Read(reports[0]);
        // sigabbrev_np gives the name without its prefix, "SEGV" for SIGSEGV, so "SIG" is put in
        // front.
        const std::string signalLine = "Signal: " + std::to_string(c.signal) + " SIG" + ::sigabbrev_np(c.signal);
        EXPECT_NE(report.find("\n" + signalLine), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("\nBuild: ") + kBuildText + "\n"), std::string::npos) << report;
        EXPECT_NE(report.find("\nBacktrace:\n"), std::string::npos) << report;
        EXPECT_NE(report.find("End of report\n"), std::string::npos) << report;
        EXPECT_NE(Read(m_folder / "stderr").find("crash report written to " + reports[0].string()), std::string::npos);
    }
}

// The report of a crash in the main thread starts at the code that crashed,
// in the program itself, whether it faulted there or jumped to nowhere.
TEST_F(CrashDumpTest, TheBacktraceStartsInTheProgramAtTheCrash)
{
    struct Case {
        const char *what;
        void (*crash)();
    };
    const Case cases[] = {
        {"a write through a null pointer", WriteThroughNull},
        {"a call through a bad pointer", CallThroughABadPointer},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dumpFolder = m_folder / std::to_string(++run);
        const std::optional<int> status = CrashChild(dumpFolder, c.crash);
        ASSERT_TRUE(status.has_value()) << "the child hung";
        ASSERT_TRUE(WIFEXITED(*status)) << "died of signal " << WTERMSIG(*status);
        const std::vector<fs::path> reports = Reports(dumpFolder);
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = Read(reports[0]);
        EXPECT_NE(report.find("\nProgram counter: 0x"), std::string::npos) << report;
        const size_t at = report.find("\nBacktrace:\n");
        ASSERT_NE(at, std::string::npos) << report;
        // "\nBacktrace:\n" is 12 characters long, so first is the start of the line after the
        // heading.
        const size_t first = at + 12;
        const std::string firstFrame = report.substr(first, report.find('\n', first) - first);
        // The frame's line must contain the program's short name, the part of its path after the
        // last slash.
        EXPECT_NE(firstFrame.find(program_invocation_short_name), std::string::npos) << report;
        // "End of report\n" is 14 characters long; its first occurrence must be the very end of
        // the file, with nothing written after it.
        EXPECT_EQ(report.find("End of report\n"), report.size() - 14) << report;
    }
}

TEST_F(CrashDumpTest, AWorkerThreadsStackOverflowLeavesAReport)
{
    const fs::path dumpFolder = m_folder / "HV Halvick";
    const std::optional<int> status = CrashChild(dumpFolder, [] {
        std::thread worker([] {
            // The stack must be in place before the recursion starts, as this thread's own stack
            // has no room left for a handler afterwards. Exit code 2 tells a failed set-up from
            // the expected 139.
            CThreadCrashStack crashStack;
            if (!crashStack.IsInstalled())
                ::_exit(2);
            OverflowStack(0);
        });
        // The join holds the main thread until the crash ends the whole process. Leaving the scope
        // with the thread still joinable would call std::terminate and blur the result.
        worker.join();
    });

    ASSERT_TRUE(status.has_value()) << "the child hung";
    ASSERT_TRUE(WIFEXITED(*status)) << "died of signal " << WTERMSIG(*status) << " without a report";
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGSEGV);
    const std::vector<fs::path> reports = Reports(dumpFolder);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(reports[0]);
    EXPECT_NE(report.find("\nSignal: 11 SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("End of report\n"), std::string::npos) << report;
}

TEST_F(CrashDumpTest, AThreadsCrashStackIsGoneWhenItsScopeEnds)
{
    // In a child: the test process keeps its own signal stacks.
    const std::optional<int> status = CrashChild(m_folder / "HV Halvick", [] {
        // Each thread has its own alternate stack setting and a new one starts with none, so what
        // is seen here comes from CThreadCrashStack alone.
        std::thread worker([] {
            stack_t during{};
            {
                // The inner braces make the destructor run before the second query.
                CThreadCrashStack crashStack;
                ::sigaltstack(nullptr, &during);
                if (!crashStack.IsInstalled() || (during.ss_flags & SS_DISABLE) != 0 ||
                    during.ss_size != kCrashHandlerStackSize)
                    ::_exit(3);
            }
            stack_t after{};
            ::sigaltstack(nullptr, &after);
            ::_exit((after.ss_flags & SS_DISABLE) != 0 ? 0 : 4);
        });
        worker.join();
    });
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "3: no stack while in scope, 4: a stack left behind";
}

// Checks that the file name and the Time line agree and that both use the local offset. In a POSIX
// TZ value the sign counts westward, so "KST-9" is nine hours ahead of UTC and must be shown as
// +09:00.
TEST_F(CrashDumpTest, TheReportIsNamedAndDatedInLocalTime)
{
    const fs::path dumpFolder = m_folder / "HV Halvick";
    const std::optional<int> status = CrashChild(dumpFolder, [&dumpFolder] {
        // Installed again under a time zone nine hours east of UTC.
        ::setenv("TZ", "KST-9", 1);
        ::tzset();
        InstallCrashDumpHandler(dumpFolder.string(), kBuildText);
        ::raise(SIGSEGV);
    });
    ASSERT_TRUE(status.has_value());
    const std::vector<fs::path> reports = Reports(dumpFolder);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(reports[0]);
    std::smatch time;
    ASSERT_TRUE(std::regex_search(report, time,
                                  std::regex(R"(\nTime: (\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d) \(UTC\+09:00\)\n)")))
        << report;
    // The six groups are the date and time fields: 2024-05-01 10:20:30 would give
    // crashdump_test_20240501_102030.
    const std::string expectedName =
        "crashdump_test_" + time.str(1) + time.str(2) + time.str(3) + "_" + time.str(4) + time.str(5) + time.str(6);
    // Only the beginning is compared, which leaves out a possible serial and the extension.
    EXPECT_EQ(reports[0].filename().string().substr(0, expectedName.size()), expectedName);
}

TEST_F(CrashDumpTest, WithoutAUsableFolderTheReportGoesToStderr)
{
    // A regular file stands where the folder should be, so no report can be created inside it.
    const fs::path notAFolder = m_folder / "file";
    std::ofstream(notAFolder) << "x";

    const std::optional<int> status = CrashChild(notAFolder, [] { ::raise(SIGSEGV); });

    ASSERT_TRUE(status.has_value()) << "the child hung";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGSEGV);
    // The file in the way must keep its content.
    EXPECT_EQ(Read(notAFolder), "x");
    const std::string err = Read(m_folder / "stderr");
    EXPECT_NE(err.find("Signal: 11 SIGSEGV"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("Build: ") + kBuildText), std::string::npos) << err;
}

TEST_F(CrashDumpTest, InstallationReportsWhetherTheFolderIsReady)
{
    struct Case {
        const char *what;
        std::string folder;
        bool ready;
    };
    // The long path has 5001 characters, above Linux's PATH_MAX of 4096.
    const Case cases[] = {
        {"a missing folder", (m_folder / "HV Halvick").string(), true},
        {"an existing folder", m_folder.string(), true},
        {"no folder", "", false},
        {"a path too long", "/" + std::string(5000, 'd'), false},
        {"a file", (m_folder / "file").string(), false},
    };
    // Made before the loop because the last case needs it to exist.
    std::ofstream(m_folder / "file") << "x";
    // CrashChild has already installed the handler once with the same folder; the result compared
    // is that of the second call, made in the lambda, and exit code 0 means that it matched.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // In a child, so that this test process keeps its own signal handling.
        const std::optional<int> status =
            CrashChild(c.folder, [&c] { ::_exit(InstallCrashDumpHandler(c.folder, kBuildText) == c.ready ? 0 : 1); });
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    EXPECT_TRUE(fs::is_directory(m_folder / "HV Halvick"));
    // Installing without a crash must leave the folder empty, with no report file prepared in
    // advance.
    EXPECT_TRUE(Reports(m_folder / "HV Halvick").empty());
}

} // namespace
