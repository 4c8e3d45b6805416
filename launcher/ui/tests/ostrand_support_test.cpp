// The launcher's helpers that need no display: starting a program without a
// shell, and the download texts.
#include "LauncherTexts.h"
#include "ProcessSpawn.h"
#include "Registry.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Waits (bounded) for a started child and gives its exit code; -1 when it
// did not end in time (it is then killed).
int WaitChild(pid_t pid)
{
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST(SpawnDetached, ArgumentsReachTheProgramExactlyAndNoShellReadsThem)
{
    // Each name would do harm or split if any shell saw it; touch must get
    // it as one argument and create exactly that file.
    const char *names[] = {"a b", "x;touch y", "$(id)", "`id`", "[Popups=<{Url=a}>][x", "q\"uote'", "*"};
    for (const char *name : names) {
        TempFolder folder;
        const fs::path file = folder.Path() / name;
        const auto pid = SpawnDetached("/usr/bin/touch", {file.string()});
        ASSERT_TRUE(pid.has_value()) << name;
        EXPECT_EQ(WaitChild(*pid), 0) << name;
        EXPECT_TRUE(fs::exists(file)) << name;
        // Only that one file: nothing else was made or expanded.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << name;
    }
}

TEST(SpawnDetached, AProgramThatCannotStartIsReported)
{
    TempFolder folder;
    const fs::path notExecutable = folder.Path() / "plain";
    {
        std::ofstream(notExecutable) << "#!/bin/sh\n";
    }
    struct Case {
        std::string path;
    } cases[] = {{""}, {(folder.Path() / "missing").string()}, {notExecutable.string()}, {folder.Path().string()}};
    for (const Case &c : cases)
        EXPECT_FALSE(SpawnDetached(c.path, {}).has_value()) << c.path;
}

TEST(SpawnDetached, TheProgramRunsInASessionOfItsOwn)
{
    const auto pid = SpawnDetached("/bin/sleep", {"5"});
    ASSERT_TRUE(pid.has_value());
    // setsid happens in the child before exec; give it a moment.
    pid_t sid = -1;
    for (int i = 0; i < 200 && sid != *pid; ++i) {
        sid = getsid(*pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(sid, *pid);
    EXPECT_NE(sid, getsid(0));
    kill(*pid, SIGKILL);
    waitpid(*pid, nullptr, 0);
}

TEST(LauncherTexts, DownloadPercentAndSizes)
{
    struct Case {
        std::uint64_t total, done;
        int percent;
        std::string doneText, totalText;
    } cases[] = {
        {0, 0, 0, "0 K", " / 0 K"},
        {1023, 500, 48, "0 K", " / 0 K"}, // below 1 KiB shows 0 K
        {1024, 1024, 100, "1 K", " / 1 K"},
        {3, 1, 33, "0 K", " / 0 K"}, // truncated, not rounded
        {1024 * 1234, 1024 * 999, 80, "999 K", " / 1,234 K"},
        {1024ULL * 1234567, 1024ULL * 1234567, 100, "1,234,567 K", " / 1,234,567 K"},
        {100, 150, 100, "0 K", " / 0 K"}, // more than announced stays at 100
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DownloadPercent(c.total, c.done), c.percent) << c.total << " " << c.done;
        EXPECT_EQ(DoneKText(c.done), c.doneText);
        EXPECT_EQ(TotalKText(c.total), c.totalText);
    }
}

} // namespace

namespace {

} // namespace
