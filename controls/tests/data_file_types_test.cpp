// The data files' names for the desktop's file-type database: the search
// path the programs give the toolkit, and the type the toolkit's own library
// (GIO, loaded as GTK loads it) then takes from each name alone, certain of
// it, so that it never opens the file to look at its bytes.
#include "data_file_types.h"
#include "module_folder.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(DataFileTypes, TheTypesFolderComesFirstAndEverythingElseStays)
{
    const std::string own = "/opt/hv/resources/file-types/";
    struct Case {
        const char *current;
        std::string expected;
    } cases[] = {
        {nullptr, own + ":/usr/local/share/:/usr/share/"},
        {"", own + ":/usr/local/share/:/usr/share/"},
        {"/usr/share", own + ":/usr/share"},
        {"/home/u/.nix/share:/usr/share/", own + ":/home/u/.nix/share:/usr/share/"},
        // A program of the suite started by another inherits the folder.
        {"/opt/hv/resources/file-types/:/usr/share", own + ":/usr/share"},
        {"/usr/share:/opt/hv/resources/file-types", own + ":/usr/share"},
        {"/opt/hv/resources/file-types-old/:/usr/share", own + ":/opt/hv/resources/file-types-old/:/usr/share"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataDirsWithFolderFirst(own, c.current), c.expected) << (c.current ? c.current : "(unset)");
}

TEST(DataFileTypes, TheToolkitTakesEachDataFilesTypeFromItsNameAlone)
{
    ScopedEnv dirs("XDG_DATA_DIRS", "/usr/share/");
    ASSERT_TRUE(NameDataFileTypes(GetModuleFolder()));
    const std::string value = std::getenv("XDG_DATA_DIRS");
    const std::string first = value.substr(0, value.find(':'));
    EXPECT_TRUE(std::filesystem::is_regular_file(first + "mime/mime.cache")) << value;
    EXPECT_EQ(value, first + ":/usr/share/");
    ASSERT_TRUE(NameDataFileTypes(GetModuleFolder()));
    EXPECT_EQ(std::getenv("XDG_DATA_DIRS"), value) << "named twice";

    // GIO reads the search path once, as it first looks a type up: here.
    void *gio = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(gio, nullptr) << ::dlerror();
    using GuessFn = char *(*)(const char *name, const void *data, unsigned long size, int *uncertain);
    using FreeFn = void (*)(void *);
    const auto guess = reinterpret_cast<GuessFn>(::dlsym(gio, "g_content_type_guess"));
    const auto release = reinterpret_cast<FreeFn>(::dlsym(gio, "g_free"));
    ASSERT_TRUE(guess && release);
    struct Case {
        std::string name;
        const char *type; // nullptr: not known by its name
    };
    std::vector<Case> cases;
    for (const char *file : {"Halvick.dat", "AddressbookImport.dat", "Pelta_A.dat", "Pelta_D.dat"}) {
        cases.push_back({file, "application/vnd.sqlite3"});
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            cases.push_back({std::string(file) + suffix, "application/octet-stream"});
    }
    // Only the program's own names: another file of the kind is looked at.
    cases.push_back({"Other.dat", nullptr});
    cases.push_back({"halvick.dat", nullptr});
    for (const Case &c : cases) {
        int uncertain = -1;
        char *type = guess(c.name.c_str(), nullptr, 0, &uncertain);
        ASSERT_NE(type, nullptr) << c.name;
        if (c.type != nullptr) {
            EXPECT_STREQ(type, c.type) << c.name;
            EXPECT_EQ(uncertain, 0) << c.name;
        } else {
            EXPECT_NE(uncertain, 0) << c.name << " " << type;
        }
        release(type);
    }
}

} // namespace
