/*
 * Checks the control's version and registration. The first tests judge module texts and choose
 * what to do about an old control; the later ones write registrations into a registry under
 * temporary folders and read them back, so the user's own configuration is not touched. The
 * registration tests depend on the program folder ending with "/".
 */
#include "ControlRegistration.h"
#include "ControlRegistrationCheck.h"
#include "ControlVersionCheck.h"
#include "PrivateFiles.h"
#include "Registry.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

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
    // All four pairs of old and restarted. An old control leads to a restart the first time; after
    // that restart it is registered again without another one, which prevents an endless loop of
    // restarts.
    const Case cases[] = {
        {false, false, ControlVersionAction::Accept},
        {false, true, ControlVersionAction::Accept},
        {true, false, ControlVersionAction::ReregisterAndRestart},
        {true, true, ControlVersionAction::ReregisterOnly},
    };
    // The first member of the verdict stays false throughout, so these cases say nothing about its
    // effect.
    for (const Case &c : cases)
        EXPECT_EQ(DecideControlVersionAction({false, c.old}, c.restarted), c.expected);
}

TEST(ControlRegistration, OnlyALivingFolderCountsAsRegistered)
{
    // The folder must exist and the file name must be the control's: other.so lies in the same
    // living folder and still does not count.
    struct Case {
        const char *name;
        const char *registered; // nullptr none; "<program>" replaced by the program folder
        bool counts;
    } cases[] = {
        {"no registration", nullptr, false},
        {"a folder that is gone", "/nonexistent-folder/libVelmora.so", false},
        {"not the control", "<program>Velmora/other.so", false},
        {"a living folder", "<program>Velmora/libVelmora.so", true},
    };
    for (const Case &c : cases) {
        // New folders for each case, so that a registration written by one case cannot make the
        // next one pass.
        TempFolder config;
        TempFolder program;
        const std::string programFolder = program.Path().string() + "/";
        // Just the folder is made, not the library in it, so the last case shows that a living
        // folder is enough.
        fs::create_directories(program.Path() / "Velmora");
        CRegistry registry(config.Path().string());
        if (c.registered) {
            std::string value = c.registered;
            if (value.starts_with("<program>"))
                value = programFolder + value.substr(9);
            // The empty name addresses the key's default value, which holds the module's path.
            ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_LOCAL_MACHINE, kControlClassKeyPath, "", value));
        }
        EXPECT_EQ(IsControlRegistered(registry), c.counts) << c.name;
    }
}

TEST(ControlRegistration, TheControlModuleWritesItsClassTheFormsModuleNothing)
{
    TempFolder config;
    TempFolder program;
    const std::string programFolder = program.Path().string() + "/";
    fs::create_directories(program.Path() / "Velmora");
    CRegistry registry(config.Path().string());

    const std::vector<std::string> files = ControlFilesToRegister(programFolder);
    // The order is part of the check: the control comes first and the forms module second, and the
    // steps below pick them by index.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], programFolder + "Velmora/libVelmora.so");
    EXPECT_EQ(files[1], programFolder + "Velmora/libQuorvane.so");

    // The forms module first: nothing is written, the control stays
    // unregistered.
    EXPECT_EQ(RegisterControlFile(registry, files[1]), ControlRegistrationOutcome::NothingToRegister);
    EXPECT_FALSE(IsControlRegistered(registry));

    // Registered after the forms module, so the change from unregistered to registered can come
    // from this call alone.
    EXPECT_EQ(RegisterControlFile(registry, files[0]), ControlRegistrationOutcome::Registered);
    EXPECT_TRUE(IsControlRegistered(registry));
    std::string folder;
    EXPECT_EQ(GetHvOpenApiDirPath_fromRegistery(registry, folder), CONTROL_DIR_OK);
    // The folder comes back without the file name and without a closing "/".
    EXPECT_EQ(folder, programFolder + "Velmora");

    // The class registration is the user's own: a machine-wide section of
    // the per-user registry file, and nothing else under the config folder.
    std::string ini;
    // The file is read as plain text, past the registry class, to show what really reached the
    // disk.
    ASSERT_EQ(fileutil::ReadWholeFile(registry.IniPath(), ini), fileutil::ReadResult::Read);
    EXPECT_EQ(registry.IniPath(), config.Path().string() + "/HV Halvick/registry.ini");
    EXPECT_NE(ini.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{5C1F7A3E-9B24-4D6E-8F13-A27C0B9E4D51}"
                       "\\InprocServer32]"),
              std::string::npos)
        << ini;
    size_t files_under_config = 0;
    // Counts regular files at any depth and skips folders, so a second file written beside
    // registry.ini would raise the count to 2 and fail the test.
    for ([[maybe_unused]] const auto &entry : fs::recursive_directory_iterator(config.Path()))
        files_under_config += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files_under_config, 1u);
}

} // namespace
