/*
 * Checks how the launcher's path is made from the install folder and when the launcher is started
 * from it. Real files with chosen modes lie in a temporary folder, while the install path, the
 * starter and the message box are fakes, so no process runs. Each case goes through StartLauncher
 * with fresh fakes, and its result, the messages shown and the paths started are compared
 * together. A result alone would not show whether the user was told to log in before a launcher
 * was refused.
 */
#include "FakeSpreadsheet.h"
#include "LauncherStart.h"
#include "TempFolder.h"
#include "VerdellTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Written out in full rather than built from kLoginFirstFormat, so that a change of the format or
// of the product title shows up here.
const std::string kLoginFirst = "'HV 누리벨 Plus' 프로그램을 로그인한 후에 이용 해 주십시오.";

struct FakeInstallPath : IInstallPathSource {
    std::optional<std::string> path;
    std::optional<std::string> InstallPath() override { return path; }
};

// It reports success for whatever it is given, so a Refused result must come from StartLauncher's
// own checks and not from a failed start.
struct FakeStarter : IProgramStarter {
    std::vector<std::string> started;
    bool Start(const std::string &path) override
    {
        started.push_back(path);
        return true;
    }
};

void MakeLauncher(const fs::path &folder, mode_t mode)
{
    fs::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the text is on file
    // before the mode changes.
    std::ofstream(folder / "Ostrand") << "#!/bin/sh\n";
    // The mode is set explicitly because the umask would strip bits such as group write from a
    // newly created file. A failed ASSERT leaves just this helper, not the calling test.
    ASSERT_EQ(::chmod((folder / "Ostrand").c_str(), mode), 0);
}

TEST(LauncherPathInFolder, TakesOnlyAnAbsoluteFolderOfAnyLength)
{
    struct Case {
        std::string folder;
        std::optional<std::string> expected;
    };
    // 5001 characters, and 5009 with "/Ostrand" added: the result must come back whole, not cut.
    const std::string longFolder = "/" + std::string(5000, 'a');
    const Case cases[] = {
        {"/opt/halvick/", "/opt/halvick/Ostrand"},
        {"/opt/halvick", "/opt/halvick/Ostrand"},
        {"program/", std::nullopt},
        {"", std::nullopt},
        {longFolder, longFolder + "/Ostrand"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LauncherPathInFolder(c.folder), c.expected) << c.folder.substr(0, 40);
}

TEST(StartLauncher, StartsOnlyATrustedLauncherAfterTheLoginMessage)
{
    TempFolder temp("verdell-launcher");
    ASSERT_FALSE(temp.Path().empty());
    // A folder path far beyond the 260 bytes a fixed buffer once held.
    fs::path deep = temp.Path();
    // Twelve names of 200 bytes add over 2400 bytes to the path, while each name stays below the
    // usual limit of 255 bytes for one name.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(200, static_cast<char>('a' + i));
    MakeLauncher(temp.Path() / "good", 0755);
    MakeLauncher(temp.Path() / "groupwritable", 0775);
    MakeLauncher(temp.Path() / "worldwritable", 0757);
    MakeLauncher(deep, 0700);
    // Here the launcher's name belongs to a directory, so a test for mere existence would accept
    // it.
    fs::create_directories(temp.Path() / "folder" / "Ostrand");

    struct Case {
        const char *name;
        std::optional<std::string> installPath;
        LauncherStartResult expected;
        bool bMessage;
        bool bStarted;
    };
    const std::string base = temp.Path().string();
    // Without an install path nothing is shown. With one, the login message appears even when the
    // launcher is then refused, so the message must not depend on the file checks.
    const Case cases[] = {
        {"no install key", std::nullopt, LauncherStartResult::NoInstallPath, false, false},
        {"empty install path", "", LauncherStartResult::NoInstallPath, false, false},
        {"trusted launcher", base + "/good/", LauncherStartResult::Started, true, true},
        {"very long folder", deep.string(), LauncherStartResult::Started, true, true},
        {"group-writable file", base + "/groupwritable/", LauncherStartResult::Refused, true, false},
        {"world-writable file", base + "/worldwritable/", LauncherStartResult::Refused, true, false},
        {"a folder, not a file", base + "/folder/", LauncherStartResult::Refused, true, false},
        {"missing launcher", base + "/missing/", LauncherStartResult::Refused, true, false},
        {"relative folder", "good/", LauncherStartResult::Refused, true, false},
    };
    for (const Case &c : cases) {
        FakeSpreadsheet host;
        FakeInstallPath installPath;
        installPath.path = c.installPath;
        FakeStarter starter;
        EXPECT_EQ(StartLauncher(host, installPath, starter), c.expected) << c.name;
        EXPECT_EQ(host.messages, c.bMessage ? std::vector<std::string>{kLoginFirst} : std::vector<std::string>{})
            << c.name;
        // This must stop the test on a mismatch, since front() below is undefined on an empty
        // list.
        ASSERT_EQ(starter.started.size(), c.bStarted ? 1u : 0u) << c.name;
        if (c.bStarted) {
            EXPECT_EQ(starter.started.front(), *LauncherPathInFolder(*c.installPath)) << c.name;
        }
    }
}

} // namespace
