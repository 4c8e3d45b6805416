#include "delivered_files.h"

#include "CppSQLite3.h"
#include "halvick_schema.h"

#include "PrivateFiles.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kPrivateFilePerms = fs::perms::owner_read | fs::perms::owner_write;

}  // namespace

bool CreateDatabaseFile(const std::string& path, const std::vector<std::string>& statements, bool overwrite,
                        std::string& error)
{
    // What an install cut short left beside the file goes first.
    fileutil::RemoveTempLeftovers(path);
    std::error_code ec;
    if (!overwrite && fs::exists(path, ec)) {
        // A file from an install that still made it readable to all is
        // closed now: it may hold the saved password's ciphertext.
        fs::permissions(path, kPrivateFilePerms, fs::perm_options::replace, ec);
        return true;
    }
    // Made 0600 before SQLite sees it (SQLite takes an empty file as an empty
    // database); its journals take the same mode. The engine puts them
    // beside the file it writes, so the file has a name there: an install
    // cut short leaves it, and the next one removes it first.
    fileutil::PrivateTempFile temp(path, "", fileutil::TempPlace::Beside);
    if (!temp.Written()) {
        error = "cannot create " + path;
        return false;
    }
    try {
        CppSQLite3DB db;
        db.open(temp.Path());
        db.execDML("begin transaction;");
        for (const std::string& statement : statements)
            db.execDML(statement);
        db.execDML("commit transaction;");
        db.close();
    } catch (const CppSQLite3Exception& e) {
        error = std::string(e.errorMessage()) + " (" + path + ")";
        return false;
    }
    if (!temp.MoveOver(path)) {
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
