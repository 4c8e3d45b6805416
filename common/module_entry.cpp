/*
 * Looks an entry up by name in the running process first, then in the module file.
 */
#include "module_entry.h"

#include "module_folder.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

namespace {

std::string LastLoadError()
{
    // dlerror returns null when no error is pending, and a std::string cannot be built from null.
    const char *text = ::dlerror();
    return text != nullptr ? text : "";
}

} // namespace

void *FindModuleEntry(const char *entryName, const char *moduleFileName, const char *what)
{
    ::dlerror();
    if (void *entry = ::dlsym(RTLD_DEFAULT, entryName))
        return entry;
    // An absolute path: the module beside the program, never one found
    // through the loader's search path.
    const std::string path = GetModuleFolder() + moduleFileName;
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::cerr << what << " not opened: " << LastLoadError() << '\n';
        return nullptr;
    }
    void *entry = ::dlsym(module, entryName);
    if (entry == nullptr)
        std::cerr << what << " without its entry: " << LastLoadError() << '\n';
    return entry;
}
