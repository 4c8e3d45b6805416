/*
 * Opens Halvick.dat, prepares it and closes it, so the caller holds no connection.
 */
#include "upgraded_database.h"

#include "CQDBManager.h"
#include "schema_upgrade.h"

void UpgradeAsAtStart(const std::string &folder)
{
    CQDBManager db;
    std::string error;
    db.OpenDB(folder, "Halvick.dat", error);
    PrepareDatabaseAtStart(db);
    db.CloseDB();
}
