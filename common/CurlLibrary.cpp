#include "CurlLibrary.h"

#include <dlfcn.h>

#include <iostream>
#include <optional>

namespace {

// The name the linker would have recorded: the system's libcurl of this
// interface version.
constexpr const char kCurlLibraryName[] = "libcurl.so.4";

template <typename Fn>
bool Find(void *library, const char *name, Fn &out)
{
    out = reinterpret_cast<Fn>(::dlsym(library, name));
    return out != nullptr;
}

std::optional<CurlLibrary> Open()
{
    // Never closed: handles, threads and libcurl's global state use it
    // until the process ends.
    void *library = ::dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char *why = ::dlerror();
        std::cerr << kCurlLibraryName << " not opened: " << (why ? why : "") << '\n';
        return std::nullopt;
    }
    CurlLibrary lib{};
    const bool whole = Find(library, "curl_global_init", lib.global_init) &&
                       Find(library, "curl_global_cleanup", lib.global_cleanup) &&
                       Find(library, "curl_easy_init", lib.easy_init) &&
                       Find(library, "curl_easy_setopt", lib.easy_setopt) &&
                       Find(library, "curl_easy_perform", lib.easy_perform) &&
                       Find(library, "curl_easy_getinfo", lib.easy_getinfo) &&
                       Find(library, "curl_easy_cleanup", lib.easy_cleanup) &&
                       Find(library, "curl_easy_strerror", lib.easy_strerror) &&
                       Find(library, "curl_slist_append", lib.slist_append) &&
                       Find(library, "curl_slist_free_all", lib.slist_free_all);
    if (!whole) {
        std::cerr << kCurlLibraryName << " lacks a function the program calls\n";
        return std::nullopt;
    }
    return lib;
}

} // namespace

const CurlLibrary *Curl()
{
    // Opened once, whichever thread asks first.
    static const std::optional<CurlLibrary> library = Open();
    return library ? &*library : nullptr;
}
