/*
 * Forwards each call of the migration library interface to CCorvelleWrapper and returns its result
 * unchanged. The objects hold no state, so they all work on whatever library the wrapper has
 * loaded.
 */
#include "IMigrationLibrary.h"

#include "CCorvelleWrapper.h"

bool CorvelleLibrary::RequireMigration()
{
    return CCorvelleWrapper::RequireMigration();
}

int CorvelleLibrary::DoMigration(void *window, unsigned int uMsg)
{
    return CCorvelleWrapper::DoMigration(window, uMsg);
}

int CorvelleLibrary::GetAPPInfo(_MIGRATION_APP_INFO *pInfo)
{
    return CCorvelleWrapper::GetAPPInfo(pInfo);
}

int CorvelleLibrary::GetToDoListByEmail(const std::string &strEmail, _MIGRATION_TODO_LIST *pList)
{
    return CCorvelleWrapper::GetToDoListByEmail(strEmail, pList);
}

int CorvelleLibrary::FreeToDoList(_MIGRATION_TODO_LIST *pList)
{
    return CCorvelleWrapper::FreeToDoList(pList);
}
