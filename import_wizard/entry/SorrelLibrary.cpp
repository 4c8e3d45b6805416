#include "SorrelLibrary.h"

#include "module_folder.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

namespace {

std::string LastLoadError()
{
    const char *text = ::dlerror();
    return text != nullptr ? text : "";
}

} // namespace

SorrelImportAddrbookFn SorrelLibraryEntry()
{
    ::dlerror();
    if (auto entry = reinterpret_cast<SorrelImportAddrbookFn>(::dlsym(RTLD_DEFAULT, kSorrelEntryName)))
        return entry;
    // An absolute path: the library beside the program, never one found
    // through the loader's search path.
    const std::string path = GetModuleFolder() + kSorrelLibraryFileName;
    void *library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::cerr << "import wizard library not opened: " << LastLoadError() << '\n';
        return nullptr;
    }
    auto entry = reinterpret_cast<SorrelImportAddrbookFn>(::dlsym(library, kSorrelEntryName));
    if (entry == nullptr)
        std::cerr << "import wizard library without its entry: " << LastLoadError() << '\n';
    return entry;
}
