// The stand-in of the operator's helper library: it only answers whether a
// data file of the control is there and readable. It never changes a file.
#include "Quillset.h"

#include <sqlite3.h>

#include <string>
#include <sys/stat.h>

extern "C" __attribute__((visibility("default"))) int DBVerify(const char *folder, const char *fileName)
{
    if (folder == nullptr || fileName == nullptr || *fileName == '\0')
        return QUILLSET_BAD_ARGUMENT;
    const std::string name(fileName);
    // A file name, never a path that leaves the folder.
    if (name.find('/') != std::string::npos || name == "." || name == "..")
        return QUILLSET_BAD_ARGUMENT;
    const std::string path = std::string(folder) + "/" + name;

    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return QUILLSET_NO_FILE;

    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        // Opening is lazy: reading the schema is what proves the file is a
        // database.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? QUILLSET_OK : QUILLSET_NOT_A_DATABASE;
}
