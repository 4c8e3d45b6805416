// Main of the window tests: an X server of their own, the font alias before
// the toolkit starts, wx started once for all tests, wx logging to stderr (a
// log window would wait for a click that never comes), wx's assertions
// failing the test instead of opening a box, and a watchdog that ends a hung
// run.
#include "gui_test_support.h"
#include "AssertingTestApp.h"
#include "CToolkitStyle.h"
#include "GuiTestHarness.h"
#include "ScreenCapture.h"
#include "ShownStateFollowsToolkit.h"
#include "TooltipMoment.h"

#include "module_folder.h"
#include "skin_fonts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

} // namespace

void PumpFor(std::chrono::milliseconds duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, duration + std::chrono::seconds(1));
}

bool MovePointerUntil(const wxPoint &at, const std::function<bool()> &reached)
{
    wxUIActionSimulator sim;
    int moves = 0;
    auto lastMove = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    return PumpUntil([&] {
        if (reached())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastMove >= std::chrono::milliseconds(250)) {
            sim.MouseMove(at + wxPoint(moves++ % 2, 0));
            lastMove = now;
        }
        return false;
    });
}

void ShowAndSettle(wxWindow *window)
{
    window->Show();
    window->Raise();
    PumpUntil([window] { return window->IsShownOnScreen(); });
    PumpFor(std::chrono::milliseconds(300));
}

std::string TestOutputFolder()
{
    return HV_TEST_OUTPUT_DIR;
}

wxColour ScreenPixel(const wxPoint &at)
{
    return ImagePixel(CaptureScreen(wxRect(at, wxSize(1, 1))), 0, 0);
}

bool ScreenShows(const wxPoint &at, const wxColour &colour)
{
    return PumpUntil([&] { return ScreenPixel(at) == colour; }, std::chrono::seconds(20));
}

bool ScreenNeverShows(const wxPoint &at, const wxColour &colour)
{
    return !PumpUntil([&] { return ScreenPixel(at) == colour; }, std::chrono::seconds(3));
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // test discovery at build time has no display

    CPrivateXServer xserver;
    // Never the display the run was started on: under ctest -j other test
    // processes share it, and their pointer moves and focus would cross ours.
    if (!xserver.Start()) {
        std::fputs("the window tests could not start their virtual display (Xvfb, package xvfb)\n", stderr);
        return 1;
    }
    // A private runtime folder: the font alias writes its file there.
    const std::filesystem::path runtime =
        std::filesystem::path(TestOutputFolder()) / ("runtime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The web pages' audio never goes to the JACK sink: a test process
    // killed while holding JACK's shared metadata lock (/dev/shm/jack_db-*)
    // would leave every later player waiting on it.
    ::setenv("GST_PLUGIN_FEATURE_RANK", "jackaudiosink:NONE", 0);
    if (!InstallFontAlias(GetModuleFolder()))
        std::fputs("font alias not installed; Korean text falls back to the system's fonts\n", stderr);

    int result = 1;
    std::atomic<bool> assertedOutsideTests{false};
    {
        // A binary may set a bound of its own.
#ifdef HV_GUI_TEST_WATCHDOG_SECONDS
        CTestWatchdog watchdog(std::chrono::seconds(HV_GUI_TEST_WATCHDOG_SECONDS), "window");
#else
        CTestWatchdog watchdog(WatchdogBoundOfTheRun(std::chrono::seconds(60)), "window");
#endif
        wxApp::SetInstance(new CAssertingTestApp(assertedOutsideTests));
        if (!wxEntryStart(argc, argv)) {
            std::fputs("wx could not start\n", stderr);
        } else {
            delete wxLog::SetActiveTarget(new wxLogStderr);
            wxInitAllImageHandlers();
            // The controls at the sizes the program draws them.
            const CToolkitStyle style;
            // The tooltips as the program keeps them.
            KeepTooltipsToTheirMoment();
            // Hidden windows stay hidden whenever the display reports them.
            KeepShownStatesWithTheToolkit();
            result = RUN_ALL_TESTS();
            wxEntryCleanup();
        }
    }
    if (assertedOutsideTests)
        result = 1;
    // The web engine's helper processes may still be leaving their files in
    // the folder as they end; what stays is removed by a later pass or left.
    std::error_code ignored;
    for (int pass = 0; pass < 50; ++pass) {
        std::filesystem::remove_all(runtime, ignored);
        if (!std::filesystem::exists(runtime, ignored))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return result;
}
