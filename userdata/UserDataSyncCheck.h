// The check after a login: a kind whose local table is still empty is
// filled from its server copy (first use on this PC); once every kind was
// examined, a backup check runs instead.
#pragma once

#include <functional>
#include <string>

class CDailyLog;
class CQDBManager;
class CDecryptedBackupFolder;
class IUserDataRestore;

inline constexpr const char *kSyncMarkGroup = "USERDATA";

// 0 the file holds at least one record after its first line; -2 none; -1
// not opened.
int UserDataServer_hasUserData(const std::string &path);

struct UserDataSyncDeps {
    CQDBManager &db;
    CDailyLog &log;
    IUserDataRestore &restore;
    std::string strUserId;
    bool bNoVersionServer = false;
    bool bKeepFiles = false;
    std::string strTempBase;
    int nUseUserDataBackup = 0;
    // Download and decryption of a kind into a file of scratch.
    std::function<int(const std::string &kind, CDecryptedBackupFolder &scratch, std::string &path, int &nErrDetail)>
        downloadFile;
    std::function<void()> backupCheck;       // the backup with bSkipIfEmpty
    std::function<void()> callMemosRestored; // reload of the call-memo list
    std::function<void()> todosRestored;     // reload of the to-do list
    std::function<void()> addressRestored;   // reload of the address book
};

void RunUserDataSyncCheck(UserDataSyncDeps &deps);
