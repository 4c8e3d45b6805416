// The operator's helper library libQuillset.so, which checks the operator
// control's data files. The program loads it by name from the folder
// "Velmora" of the program folder at start-up and calls DBVerify once for each
// data file; a missing library or export is skipped.
#pragma once

inline constexpr const char kQuillsetFolderName[] = "Velmora";
inline constexpr const char kQuillsetLibraryName[] = "libQuillset.so";
inline constexpr const char kQuillsetVerifyExport[] = "DBVerify";
inline constexpr const char kPeltaFileA[] = "Pelta_A.dat";
inline constexpr const char kPeltaFileD[] = "Pelta_D.dat";

// Results of DBVerify.
enum : int {
    QUILLSET_OK = 0,
    QUILLSET_BAD_ARGUMENT = 1,
    QUILLSET_NO_FILE = 2,
    QUILLSET_NOT_A_DATABASE = 3,
};

extern "C" {
// folder without a trailing "/", and the file's name in it. The file must
// exist and open as an SQLite database whose schema can be read.
int DBVerify(const char *folder, const char *fileName);
using DBVerifyFn = int (*)(const char *, const char *);
}
