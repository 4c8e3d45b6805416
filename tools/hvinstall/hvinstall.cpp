// hvinstall deliver <program folder>/   creates the delivered database files
//                                       (kept when already there), the log
//                                       folders (private to the user) and the
//                                       install key
// hvinstall upgrade <program folder>/   opens "Halvick.dat" as the program does
//                                       at start, upgrades it and lists its tables
#include "CQDBManager.h"
#include "PrivateFiles.h"
#include "Registry.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include <cstdio>
#include <string>

namespace {

const char kInstallKey[] = "Software\\Halvick\\Install";

// folder must end in "/" because names are appended to it directly: "/opt/app/" and "Log" make
// "/opt/app/Log". The first step that fails ends the run with 1, and what the earlier steps made
// stays in place.
int Deliver(const std::string& folder)
{
    std::string error;
    if (!CreateDeliveredDatabases(folder, false, error)) {
        std::fprintf(stderr, "hvinstall: %s\n", error.c_str());
        return 1;
    }
    // The folders' files hold phone numbers and names.
    for (const char* logFolder : {"Log", "ExcelLog"}) {
        if (!fileutil::MakePrivateFolder(folder + logFolder)) {
            std::fprintf(stderr, "hvinstall: cannot make the folder %s%s private\n", folder.c_str(), logFolder);
            return 1;
        }
    }
    CRegistry registry(CRegistry::DefaultConfigHome());
    // The || stops at the first value that cannot be written, so InstallPath is not tried after a
    // failed Version.
    if (!registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kInstallKey, "Version", HALVICK_VERSION_NUMBER) ||
        !registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kInstallKey, "InstallPath", folder)) {
        std::fprintf(stderr, "hvinstall: cannot write the install key to %s\n", registry.IniPath().c_str());
        return 1;
    }
    return 0;
}

int Upgrade(const std::string& folder)
{
    CQDBManager db;
    db.SetLogEnable(true);
    std::string error;
    if (!db.OpenDB(folder, "Halvick.dat", error)) {
        std::fprintf(stderr, "데이터 파일 연결에 실패 했습니다.\n\n%s\n", error.c_str());
        return 1;
    }
    // Has to run before the queries below, so that the list shows the tables and columns as the
    // upgrade left them.
    PrepareDatabaseAtStart(db);
    CppSQLite3Query tables;
    db.ExecSelect(tables, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    for (; !tables.eof(); tables.nextRow()) {
        const std::string name = tables.getStringField(0);
        std::string columns;
        CppSQLite3Query q;
        db.ExecSelect(q, "SELECT name FROM pragma_table_info(?)", {name});
        int count = 0;
        for (; !q.eof(); q.nextRow(), ++count)
            columns += (columns.empty() ? "" : ", ") + q.getStringField(0);
        std::printf("%-32s %2d  %s\n", name.c_str(), count, columns.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Status 2 means the command line was wrong, 1 that the work itself failed.
    if (argc != 3) {
        std::fprintf(stderr, "usage: hvinstall deliver|upgrade <program folder>/\n");
        return 2;
    }
    std::string folder = argv[2];
    // empty() is tested first because back() on an empty string is undefined. "/opt/app" becomes
    // "/opt/app/", and an empty argument becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    const std::string command = argv[1];
    if (command == "deliver")
        return Deliver(folder);
    if (command == "upgrade")
        return Upgrade(folder);
    std::fprintf(stderr, "hvinstall: unknown command %s\n", command.c_str());
    return 2;
}
