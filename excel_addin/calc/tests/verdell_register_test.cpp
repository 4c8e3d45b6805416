// VerdellRegister installs the extension into the user's office profile and
// removes it again, whatever else the profile holds.
#include "CalcOffice.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(VerdellRegister, RegistersAndRemovesTheExtension)
{
    TempFolder temp("verdell-register");
    ASSERT_FALSE(temp.Path().empty());
    ::chmod(temp.Path().c_str(), 0755);
    const fs::path program = temp.Path() / "program";
    const fs::path profile = temp.Path() / "profile";
    fs::create_directories(program);
    fs::create_directories(profile);
    for (const char *file : {VERDELL_REGISTER_SCRIPT, VERDELL_OXT_FILE})
        fs::copy_file(file, program / fs::path(file).filename());
    ::chmod((program / "Verdell.oxt").c_str(), 0644);
    // Both unopkg and VerdellRegister get this argument, so that they work on the temporary
    // profile and not on the user's own.
    const std::string user = "-env:UserInstallation=" + FileUrl(profile);
    const std::string listing = (temp.Path() / "listing.txt").string();
    // The exit code is checked apart from the text: a failed run could leave a listing without the
    // identifier and look like a successful removal.
    const auto listed = [&] {
        const bool bRan = RunAndWait(AsProfileOwner(profile, {"unopkg", "list", user}), listing) == 0;
        EXPECT_TRUE(bRan);
        return ReadFile(listing).find("org.halvick.verdell") != std::string::npos;
    };

    struct Step {
        const char *command;
        bool bListed;
    };
    // Registering twice checks that an already installed extension is accepted: both runs must
    // return 0 and leave it listed.
    const Step steps[] = {{"register", true}, {"register", true}, {"unregister", false}};
    for (const Step &step : steps) {
        EXPECT_EQ(RunAndWait(AsProfileOwner(profile, {(program / "VerdellRegister").string(), step.command, user})), 0)
            << step.command;
        EXPECT_EQ(listed(), step.bListed) << step.command;
    }
    // An unknown command must be reported through the exit code.
    EXPECT_NE(RunAndWait({(program / "VerdellRegister").string(), "other"}), 0);
}

} // namespace
