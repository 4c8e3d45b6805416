// A program that runs the login's check of the user's backups, which
// restores the to-do memos from the server's copy, so that a test can kill
// it in the middle as a user's PC would end the program.
// Arguments: program folder (ending with "/"), user, the copy's file, the
// folder where decrypted copies are made.
#include "restore_run.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: todo_restore_child FOLDER/ USER COPY SCRATCH\n");
        return 2;
    }
    const std::string folder = argv[1];
    CQDBManager db;
    std::string error;
    if (!db.OpenDB(folder, "Halvick.dat", error)) {
        std::fprintf(stderr, "open: %s\n", error.c_str());
        return 1;
    }
    db.SetUserID(argv[2]);
    CDailyLog log(folder, "TodoRestoreChild");
    restore_run::RunSyncCheck(db, log, argv[2], argv[3], argv[4], folder + "AddressbookImport.dat");
    return 0;
}
