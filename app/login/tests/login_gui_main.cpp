// Main of the login windows' tests: the font alias before the toolkit
// starts, wx started once for all tests, wx logging to stderr (a log window
// would wait for a click that never comes), wx's assertions failing the
// test instead of opening a box, and a watchdog that ends a hung run.
#include "login_gui_support.h"
#include "AssertingTestApp.h"
#include "CToolkitStyle.h"
#include "ShownStateFollowsToolkit.h"
#include "GuiTestHarness.h"

#include "module_folder.h"
#include "skin_fonts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

} // namespace

bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return pred();
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(5);
    }
    return true;
}

void PumpFor(std::chrono::milliseconds duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, duration + std::chrono::seconds(1));
}

bool SaveScreenshot(const wxWindow &window, const std::string &name)
{
    const fs::path folder = fs::path(HV_TEST_OUTPUT_DIR) / "screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const wxRect r = window.GetScreenRect();
    const std::string crop = std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
                             "+" + std::to_string(r.y);
    const std::string file = (folder / (name + ".png")).string();
    // fork/exec with an argument list: nothing passes through a shell.
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::execlp("import", "import", "-window", "root", "-crop", crop.c_str(), "+repage", file.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // test discovery at build time has no display

    if (std::getenv("DISPLAY") == nullptr) {
        std::fputs("the window tests need a display: run them under xvfb-run -a\n", stderr);
        return 1;
    }
    // A private runtime folder: the font alias writes its file there.
    const fs::path runtime = fs::path(HV_TEST_OUTPUT_DIR) / ("runtime_" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (!InstallFontAlias(GetModuleFolder()))
        std::fputs("font alias not installed; Korean text falls back to the system's fonts\n", stderr);

    int result = 1;
    std::atomic<bool> assertedOutsideTests{false};
    {
        CTestWatchdog watchdog(std::chrono::seconds(100), "login window");
        wxApp::SetInstance(new CAssertingTestApp(assertedOutsideTests));
        if (!wxEntryStart(argc, argv)) {
            std::fputs("wx could not start\n", stderr);
        } else {
            delete wxLog::SetActiveTarget(new wxLogStderr);
            // The controls at the sizes the program draws them.
            const CToolkitStyle style;
            // Hidden windows stay hidden whenever the display reports them.
            KeepShownStatesWithTheToolkit();
            result = RUN_ALL_TESTS();
            wxEntryCleanup();
        }
    }
    if (assertedOutsideTests)
        result = 1;
    fs::remove_all(runtime);
    return result;
}
