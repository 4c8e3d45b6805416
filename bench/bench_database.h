// A fresh program folder with the delivered database, upgraded as the
// program upgrades it at its start (its lookup and text indexes included, and
// nothing the program does not do), and logged in, for the benchmarks that
// read through the data layer.
#pragma once

#include "CQDBManager.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include <filesystem>
#include <string>
#include <unistd.h>

struct BenchDatabase {
    // With upgradeNow false the file stays as delivered (the caller stores
    // its rows first and then upgrades, as a PC whose history was written by
    // an earlier version).
    BenchDatabase(const std::string &name, const std::string &user, bool upgradeNow = true)
    {
        dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Log");
        std::string error;
        CreateDeliveredDatabases(dir.string() + "/", true, error);
        db.OpenDB(dir.string() + "/", "Halvick.dat", error);
        if (upgradeNow)
            PrepareDatabaseAtStart(db);
        db.SetUserID(user);
    }
    ~BenchDatabase()
    {
        db.CloseDB();
        std::filesystem::remove_all(dir);
    }
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    std::filesystem::path dir;
    CQDBManager db;
};
