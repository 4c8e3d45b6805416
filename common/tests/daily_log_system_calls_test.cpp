// What a log line costs the system: a long step writes tens of thousands of
// lines, each opened, locked, written and closed so that several writers
// share one file; nothing else a line. The system calls are counted in a
// child process traced by this one, between two markers around the lines.
#include "daily_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The system calls a child made between its first getppid() and its second,
// by number; nullopt when this machine does not let a process trace its
// child.
std::optional<std::map<long, int>> SystemCallsBetweenMarkers(const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(2);
        ::raise(SIGSTOP);
        ::syscall(SYS_getppid);
        work();
        ::syscall(SYS_getppid);
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        ::waitpid(child, &status, 0);
        return std::nullopt;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             reinterpret_cast<void *>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)));
    std::map<long, int> calls;
    int nMarkers = 0;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) == 0 && ::waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80))
            continue;
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void *>(sizeof(info)), &info) <= 0)
            return std::nullopt;
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY)
            continue;
        const long nr = static_cast<long>(info.entry.nr);
        if (nr == SYS_getppid) {
            ++nMarkers;
            continue;
        }
        if (nMarkers == 1)
            ++calls[nr];
    }
    ::waitpid(child, &status, WNOHANG);
    if (nMarkers != 2)
        return std::nullopt;
    return calls;
}

std::chrono::system_clock::time_point At(int second, int ms)
{
    return std::chrono::system_clock::from_time_t(1'800'000'000 + second) + std::chrono::milliseconds(ms);
}

TEST(DailyLogSystemCallsTest, ALineIsOpenedLockedWrittenAndClosedAndTheFreeSpaceLookedAtOnceASecond)
{
    const fs::path dir = fs::temp_directory_path() / ("hv_log_calls_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Log");
    struct Case {
        const char *what;
        int nLines;
        int msBetweenLines;
        int nFreeSpaceLooks;
    };
    const Case cases[] = {
        {"a thousand lines in one second", 1000, 0, 0},
        {"lines a quarter second apart for five seconds", 20, 250, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CDailyLog log(dir.string() + "/", "HalvickLog");
        log.SetEnabled(true);
        int ms = 0;
        log.SetClock([&ms] { return At(ms / 1000, ms % 1000); });
        // The first line looks at the free space and reads the time zone:
        // written before the count.
        log.Write("first");
        ms = 999;
        const auto calls = SystemCallsBetweenMarkers([&] {
            for (int i = 0; i < c.nLines; ++i) {
                ms += c.msBetweenLines;
                log.Write("a line of a long step");
            }
        });
        if (!calls)
            GTEST_SKIP() << "this machine does not let a test trace its child";
        std::map<long, int> expected{{SYS_openat, c.nLines}, {SYS_flock, c.nLines}, {SYS_write, c.nLines},
                                     {SYS_close, c.nLines}};
        if (c.nFreeSpaceLooks > 0)
            expected[SYS_statfs] = c.nFreeSpaceLooks;
        std::map<long, int> made = *calls;
        // The allocator may ask for memory now and then; nothing else.
        for (const long nr : {static_cast<long>(SYS_brk), static_cast<long>(SYS_mmap), static_cast<long>(SYS_munmap)})
            made.erase(nr);
        EXPECT_EQ(made, expected);
    }
    fs::remove_all(dir);
}

} // namespace
