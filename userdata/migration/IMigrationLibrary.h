// The migration library as the migration window uses it; CorvelleLibrary is
// the loaded libCorvelle.so, tests hand in their own.
#pragma once

#include "Corvelle.h"

#include <string>

class IMigrationLibrary {
public:
    virtual ~IMigrationLibrary() = default;
    virtual bool RequireMigration() = 0;
    virtual int DoMigration(void *window, unsigned int uMsg) = 0;
    virtual int GetAPPInfo(_MIGRATION_APP_INFO *pInfo) = 0;
    virtual int GetToDoListByEmail(const std::string &strEmail, _MIGRATION_TODO_LIST *pList) = 0;
    virtual int FreeToDoList(_MIGRATION_TODO_LIST *pList) = 0;
};

class CorvelleLibrary final : public IMigrationLibrary {
public:
    bool RequireMigration() override;
    int DoMigration(void *window, unsigned int uMsg) override;
    int GetAPPInfo(_MIGRATION_APP_INFO *pInfo) override;
    int GetToDoListByEmail(const std::string &strEmail, _MIGRATION_TODO_LIST *pList) override;
    int FreeToDoList(_MIGRATION_TODO_LIST *pList) override;
};
