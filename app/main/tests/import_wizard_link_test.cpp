// The import wizard's library carries a copy of the common and controls
// code of its own. The program must keep its process-wide state (the skin
// cache, the modal-window watch, the program folder) in its own copy: were
// the library to export its copy, the program's calls would bind to it
// whenever the linker found them there first.
#include "ModalWindows.h"
#include "module_folder.h"
#include "skin_bitmap.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <string_view>

namespace {

// The wizard's entry, the one call the program makes.
constexpr char kEntry[] = "SorrelImportAddrbook";

std::string ObjectHolding(const void *address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return "";
    return info.dli_fname;
}

TEST(ImportWizardLibrary, ExportsOnlyItsEntryAndTheProgramKeepsItsOwnState)
{
    // Loaded with this test, which links it (the program opens it when the
    // import first runs).
    void *library = ::dlopen("libSorrel.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the import wizard's library is not loaded: " << ::dlerror();
    const std::string libraryFile = ObjectHolding(::dlsym(library, kEntry));
    EXPECT_NE(libraryFile.find("libSorrel.so"), std::string::npos) << "the wizard's entry is not offered";

    struct SharedState {
        const char *name;
        const char *symbol;
        const void *bound;
    };
    using SkinByName = wxBitmap (*)(std::string_view);
    using SkinById = wxBitmap (*)(unsigned int);
    const SharedState cases[] = {
        {"skin pictures by name", "_Z14LoadSkinBitmapSt17basic_string_viewIcSt11char_traitsIcEE",
         reinterpret_cast<const void *>(static_cast<SkinByName>(&LoadSkinBitmap))},
        {"skin pictures by id", "_Z14LoadSkinBitmapj",
         reinterpret_cast<const void *>(static_cast<SkinById>(&LoadSkinBitmap))},
        {"modal-window watch", "_Z17WatchModalWindowsv", reinterpret_cast<const void *>(&WatchModalWindows)},
        {"innermost modal window", "_Z20InnermostModalWindowv",
         reinterpret_cast<const void *>(&InnermostModalWindow)},
        {"nested loops", "_Z16InsideNestedLoopv", reinterpret_cast<const void *>(&InsideNestedLoop)},
        {"program folder", "_Z15GetModuleFolderB5cxx11v", reinterpret_cast<const void *>(&GetModuleFolder)},
    };
    for (const SharedState &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(::dlsym(library, c.symbol), nullptr) << "the library offers its copy";
        const std::string holder = ObjectHolding(c.bound);
        EXPECT_FALSE(holder.empty());
        EXPECT_EQ(holder.find("libSorrel.so"), std::string::npos) << "the program calls the library's copy";
    }
    ::dlclose(library);
}

} // namespace
