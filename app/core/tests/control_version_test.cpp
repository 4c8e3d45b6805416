#include "ControlRegistration.h"
#include "ControlVersionCheck.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(ControlVersion, ModuleTextsAgainstTheVersionLists)
{
    struct Case {
        const char *module;
        bool askVersion;
        bool old;
    };
    const Case cases[] = {
        {"C:/HV/Velmora 1.0.1.16", false, false}, {"C:/HV/Velmora 1.0.1.32", true, false},
        {"C:/HV/Velmora 1.0.1.17", false, true},  {"C:/HV/Velmora 1.0.1.31", true, true},
        {"C:/HV/Velmora 1.0.0.5", false, true},   {"C:/HV/Velmora 1.0.0.13", true, true},
        {"/opt/hvsim/bin/hvsim", false, false},   {"", false, false},
    };
    for (const Case &c : cases) {
        const ControlVersionVerdict v = CheckControlModuleText(c.module);
        EXPECT_EQ(v.bAskVersion, c.askVersion) << c.module;
        EXPECT_EQ(v.bOldControl, c.old) << c.module;
    }
}

TEST(ControlVersion, ARestartedProgramDoesNotRestartAgain)
{
    struct Case {
        bool old;
        bool restarted;
        ControlVersionAction expected;
    };
    const Case cases[] = {
        {false, false, ControlVersionAction::Accept},
        {false, true, ControlVersionAction::Accept},
        {true, false, ControlVersionAction::ReregisterAndRestart},
        {true, true, ControlVersionAction::ReregisterOnly},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideControlVersionAction({false, c.old}, c.restarted), c.expected);
}

TEST(ControlVersion, RegistrationPointsAtTheProgramsControl)
{
    const std::string home =
        (std::filesystem::temp_directory_path() / ("control_version_" + std::to_string(::getpid()))).string();
    {
        CRegistry registry(home);
        ASSERT_TRUE(RegisterControlModule(registry, "/opt/halvick/"));
        std::string folder;
        EXPECT_EQ(GetHvOpenApiDirPath_fromRegistery(registry, folder), CONTROL_DIR_OK);
        EXPECT_EQ(folder, "/opt/halvick/Velmora");
    }
    std::filesystem::remove_all(home);
}

} // namespace
