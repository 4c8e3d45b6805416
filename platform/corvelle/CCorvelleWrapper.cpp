/*
 * Loads one shared library at run time and forwards calls to the functions it exports. The library
 * handle is shared by the whole process and guarded by one mutex. Load comes first; until it
 * succeeds, and again after Unload, the forwarding methods return false or 0 without calling out.
 */
#include "CCorvelleWrapper.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

std::mutex g_mutex;
void *g_module = nullptr;

template <typename Fn> Fn Export(const char *name)
{
    std::lock_guard lock(g_mutex);
    // On glibc a null handle is RTLD_DEFAULT, and dlsym would search the whole program for the
    // name.
    if (g_module == nullptr)
        return nullptr;
    return reinterpret_cast<Fn>(::dlsym(g_module, name));
}

// The caller must hold g_mutex, which cannot be locked twice by one thread.
void UnloadLocked()
{
    if (g_module != nullptr) {
        ::dlclose(g_module);
        g_module = nullptr;
    }
}

} // namespace

std::string CorvelleLibraryRefusal(const std::string &path)
{
    if (path.empty() || path.front() != '/')
        return "not an absolute path";
    // stat follows links, so the checks below judge the file a link leads to.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "not found";
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "writable by others";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "owned by another user";
    return {};
}

bool CCorvelleWrapper::Load(const std::string &path, std::string *pstrError)
{
    std::lock_guard lock(g_mutex);
    // Comes before the checks, so a failed Load leaves nothing loaded, not the previous library.
    UnloadLocked();
    if (std::string refusal = CorvelleLibraryRefusal(path); !refusal.empty()) {
        if (pstrError != nullptr)
            *pstrError = std::move(refusal);
        return false;
    }
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call.
    g_module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (g_module == nullptr && pstrError != nullptr) {
        const char *text = ::dlerror();
        *pstrError = text != nullptr ? text : "dlopen failed";
    }
    return g_module != nullptr;
}

void CCorvelleWrapper::Unload()
{
    std::lock_guard lock(g_mutex);
    UnloadLocked();
}

bool CCorvelleWrapper::IsLoaded()
{
    std::lock_guard lock(g_mutex);
    return g_module != nullptr;
}

bool CCorvelleWrapper::RequireMigration()
{
    const auto fn = Export<RequireMigrationFn>("RequireMigration");
    // A missing export, zero and a negative result all mean no.
    return fn != nullptr && fn() > 0;
}

int CCorvelleWrapper::DoMigration(void *window, unsigned int uMsg)
{
    const auto fn = Export<DoMigrationFn>("DoMigration");
    return fn != nullptr ? fn(window, uMsg) : 0;
}

int CCorvelleWrapper::GetAPPInfo(_MIGRATION_APP_INFO *pInfo)
{
    const auto fn = Export<GetAPPInfoFn>("GetAPPInfo");
    return fn != nullptr ? fn(pInfo) : 0;
}

int CCorvelleWrapper::GetToDoListByEmail(const std::string &strEmail, _MIGRATION_TODO_LIST *pList)
{
    const auto fn = Export<GetToDoListByEmailFn>("GetToDoListByEmail");
    return fn != nullptr ? fn(strEmail.c_str(), pList) : 0;
}

int CCorvelleWrapper::FreeToDoList(_MIGRATION_TODO_LIST *pList)
{
    const auto fn = Export<FreeToDoListFn>("FreeToDoList");
    return fn != nullptr ? fn(pList) : 0;
}
