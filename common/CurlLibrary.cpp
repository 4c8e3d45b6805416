#include "CurlLibrary.h"

#include <dlfcn.h>

#include <iostream>
#include <mutex>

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

bool FindAll(void *library, CurlLibrary &lib)
{
    return Find(library, "curl_global_init", lib.global_init) &&
           Find(library, "curl_global_cleanup", lib.global_cleanup) &&
           Find(library, "curl_easy_init", lib.easy_init) && Find(library, "curl_easy_setopt", lib.easy_setopt) &&
           Find(library, "curl_easy_perform", lib.easy_perform) &&
           Find(library, "curl_easy_getinfo", lib.easy_getinfo) &&
           Find(library, "curl_easy_cleanup", lib.easy_cleanup) &&
           Find(library, "curl_easy_strerror", lib.easy_strerror) &&
           Find(library, "curl_slist_append", lib.slist_append) &&
           Find(library, "curl_slist_free_all", lib.slist_free_all);
}

// The opened library and its holds. Opening, setting up, cleaning up and
// closing all happen under the lock, so libcurl's global set-up never runs
// beside another thread's transfer.
class CurlHolds {
public:
    const CurlLibrary *Acquire()
    {
        const std::lock_guard lock(m_mutex);
        if (m_nHolds == 0 && !Open())
            return nullptr;
        ++m_nHolds;
        return &m_lib;
    }

    void Release()
    {
        const std::lock_guard lock(m_mutex);
        if (m_nHolds == 0 || --m_nHolds > 0 || m_bKept)
            return;
        m_lib.global_cleanup();
        ::dlclose(m_library);
        m_library = nullptr;
        m_lib = {};
    }

    void Keep()
    {
        const std::lock_guard lock(m_mutex);
        m_bKept = true;
    }

private:
    bool Open()
    {
        if (m_library != nullptr) // kept loaded by an earlier transfer
            return true;
        void *library = ::dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char *why = ::dlerror();
            std::cerr << kCurlLibraryName << " not opened: " << (why ? why : "") << '\n';
            return false;
        }
        CurlLibrary lib{};
        if (!FindAll(library, lib)) {
            std::cerr << kCurlLibraryName << " lacks a function the program calls\n";
            ::dlclose(library);
            return false;
        }
        if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            std::cerr << kCurlLibraryName << " could not be set up\n";
            ::dlclose(library);
            return false;
        }
        m_library = library;
        m_lib = lib;
        return true;
    }

    std::mutex m_mutex;
    void *m_library = nullptr;
    CurlLibrary m_lib{};
    int m_nHolds = 0;
    bool m_bKept = false;
};

CurlHolds &Holds()
{
    static CurlHolds holds;
    return holds;
}

} // namespace

const CurlLibrary *AcquireCurl()
{
    return Holds().Acquire();
}

void ReleaseCurl()
{
    Holds().Release();
}

void KeepCurlLoaded()
{
    Holds().Keep();
}

bool CurlTransferMayLeaveResolverRunning(CURLcode code, curl_off_t nameLookupMicros)
{
    if (code == CURLE_OK || nameLookupMicros > 0)
        return false; // the lookup finished: its thread was joined
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: // the lookup ended with its answer
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_URL_MALFORMAT: // refused before any lookup began
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_FAILED_INIT:
        return false;
    default:
        return true; // stopped or timed out, perhaps while the lookup ran
    }
}

bool IsCurlLoaded()
{
    void *library = ::dlopen(kCurlLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    ::dlclose(library);
    return true;
}
