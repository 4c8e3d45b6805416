#include "delivered_files.h"

#include "CppSQLite3.h"
#include "halvick_schema.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

bool CreateDatabaseFile(const std::string& path, const std::vector<std::string>& statements, bool overwrite,
                        std::string& error)
{
    std::error_code ec;
    if (!overwrite && fs::exists(path, ec))
        return true;
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    fs::remove(temp, ec);
    try {
        CppSQLite3DB db;
        db.open(temp);
        db.execDML("begin transaction;");
        for (const std::string& statement : statements)
            db.execDML(statement);
        db.execDML("commit transaction;");
        db.close();
    } catch (const CppSQLite3Exception& e) {
        fs::remove(temp, ec);
        error = std::string(e.errorMessage()) + " (" + path + ")";
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = "cannot create " + path;
        return false;
    }
    return true;
}

bool CreateDeliveredDatabases(const std::string& folder, bool overwrite, std::string& error)
{
    return CreateDatabaseFile(folder + "Halvick.dat", HalvickSchema::DeliveredTables(), overwrite, error) &&
           CreateDatabaseFile(folder + "AddressbookImport.dat", HalvickSchema::ImportWorkTables(), overwrite, error);
}
