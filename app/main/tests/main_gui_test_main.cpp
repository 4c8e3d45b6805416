// Main of the main program's window tests: a virtual display of their own,
// the font alias before the toolkit starts, wx started once, its log on
// stderr, asserts of wx failing the test instead of opening a box, and a
// watchdog that ends a hung run.
#include "main_gui_test_support.h"
#include "CToolkitStyle.h"
#include "AssertingTestApp.h"
#include "GuiTestHarness.h"
#include "ShownStateFollowsToolkit.h"
#include "TooltipMoment.h"

#include "data_file_types.h"
#include "module_folder.h"
#include "scroll_bars_shown.h"
#include "skin_fonts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// A binary may ask for another screen than the virtual display's usual one.
#ifndef HV_MAIN_GUI_TEST_SCREEN
#define HV_MAIN_GUI_TEST_SCREEN "1280x1024x24"
#endif

std::string TestOutputFolder()
{
    return HALVICK_TEST_OUTPUT_DIR;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // discovery at build time has no display

    CPrivateXServer display;
    if (!display.Start(HV_MAIN_GUI_TEST_SCREEN)) {
        std::fputs("the window tests could not start their virtual display (Xvfb)\n", stderr);
        return 1;
    }
    const std::filesystem::path runtime =
        std::filesystem::path(TestOutputFolder()) / ("runtime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The web pages' audio never goes to the JACK sink: a test process
    // killed while holding JACK's shared metadata lock (/dev/shm/jack_db-*)
    // would leave every later player waiting on it.
    ::setenv("GST_PLUGIN_FEATURE_RANK", "jackaudiosink:NONE", 0);
    InstallFontAlias(GetModuleFolder());
    // As the program starts the toolkit.
    KeepScrollBarsInSight();
    NameDataFileTypes(GetModuleFolder());

    int result = 1;
    std::atomic<bool> assertedOutsideTests{false};
    {
        // A binary may set a bound of its own.
#ifdef HV_MAIN_GUI_TEST_WATCHDOG_SECONDS
        CTestWatchdog watchdog(std::chrono::seconds(HV_MAIN_GUI_TEST_WATCHDOG_SECONDS), "main window");
#else
        CTestWatchdog watchdog(WatchdogBoundOfTheRun(std::chrono::seconds(60)), "main window");
#endif
        wxApp::SetInstance(new CAssertingTestApp(assertedOutsideTests));
        if (!wxEntryStart(argc, argv)) {
            std::fputs("wx could not start\n", stderr);
        } else {
            delete wxLog::SetActiveTarget(new wxLogStderr);
            // The controls at the sizes the program draws them.
            const CToolkitStyle style;
            // The tooltips as the program keeps them.
            KeepTooltipsToTheirMoment();
            // Hidden windows stay hidden whenever the display reports them.
            KeepShownStatesWithTheToolkit();
            // The picture readers and writers, as the program installs them
            // at its start ("PC에 저장" writes a JPEG).
            wxInitAllImageHandlers();
            result = RUN_ALL_TESTS();
            wxEntryCleanup();
        }
    }
    if (assertedOutsideTests)
        result = 1;
    std::filesystem::remove_all(runtime);
    return result;
}
