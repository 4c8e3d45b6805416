// A fresh program folder with the delivered database, upgraded and logged
// in, for the benchmarks that read through the data layer.
#pragma once

#include "CQDBManager.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include <filesystem>
#include <string>
#include <unistd.h>

struct BenchDatabase {
    BenchDatabase(const std::string &name, const std::string &user)
    {
        dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Log");
        std::string error;
        CreateDeliveredDatabases(dir.string() + "/", true, error);
        db.OpenDB(dir.string() + "/", "Halvick.dat", error);
        Fix_Halvick_Table(db);
        Create_MessageSideTables(db);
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
