// A private scratch folder for a backup downloaded from the data server and
// decrypted: mode 0700 in the user's run-time folder, files 0600 under random
// names that carry nothing of the user. The folder and all in it go with the
// object, on every road out of an import, unless Keep() was asked for (the
// "[UDBF_LOG]" diagnosis keeps the file and reports its path). A program
// ended in the middle of a backup or a restore cannot remove its folder:
// the folder's name carries the process number, and the next folder made
// in the same place removes those of the user's processes that are gone.
#pragma once

#include <string>

class CDecryptedBackupFolder {
public:
    // baseFolder: where the private folder is made (the run-time folder).
    explicit CDecryptedBackupFolder(const std::string &baseFolder);
    ~CDecryptedBackupFolder();
    CDecryptedBackupFolder(const CDecryptedBackupFolder &) = delete;
    CDecryptedBackupFolder &operator=(const CDecryptedBackupFolder &) = delete;

    bool Ok() const { return !m_strFolder.empty(); }
    const std::string &Folder() const { return m_strFolder; }
    // A new empty 0600 file with a random name in the folder; "" on failure.
    std::string NewFile(const std::string &strExtension);
    // Leaves the folder for diagnosis; no later sweep takes it.
    void Keep();

    // Removes the folders in baseFolder left by this user's processes that
    // no longer run; returns how many went. The program's start runs it too,
    // so that what a run ended in the middle of a step left does not wait
    // for the next backup or restore.
    static int RemoveLeftOvers(const std::string &baseFolder);
    // Where the program makes these folders: the user's run-time folder,
    // else the system's temporary folder.
    static std::string DefaultBase();

private:
    std::string m_strFolder;
    bool m_bKeep = false;
};
