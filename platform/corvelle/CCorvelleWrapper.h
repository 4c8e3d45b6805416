// The program's side of libCorvelle.so: one module for the whole process,
// its exports looked up by name at each call. A missing module or export
// answers 0, as a library with nothing to hand over would.
#pragma once

#include "Corvelle.h"

#include <string>

class CCorvelleWrapper {
public:
    // Frees the module loaded before, then loads `path`. Only an absolute
    // path to a regular file that neither the group nor others can write,
    // owned by this user or by root, is loaded: the library runs with the
    // user's rights. *pstrError says why not.
    static bool Load(const std::string &path, std::string *pstrError = nullptr);
    static void Unload();
    static bool IsLoaded();

    static bool RequireMigration();
    static int DoMigration(void *window, unsigned int uMsg);
    static int GetAPPInfo(_MIGRATION_APP_INFO *pInfo);
    static int GetToDoListByEmail(const std::string &strEmail, _MIGRATION_TODO_LIST *pList);
    static int FreeToDoList(_MIGRATION_TODO_LIST *pList);
};

// Why a library file may not be loaded; empty when it may.
std::string CorvelleLibraryRefusal(const std::string &path);
