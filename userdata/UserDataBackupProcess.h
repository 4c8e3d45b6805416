// The backup of the user's personal data to the data server: which kinds
// changed, their comma-separated texts, encryption, one upload, and what was
// backed up remembered for the next change test.
#pragma once

#include "CUserDataServerManager.h"

#include <cstdint>
#include <functional>
#include <string>

class CDailyLog;
class CQDBManager;
class IUserDataTransport;

// Result for "every kind to back up failed to write its file".
inline constexpr int kBackupAllWritersFailed = -203;

struct UserDataBackupDeps {
    CQDBManager &db;
    IUserDataTransport &transport;
    CDailyLog &log;
    UserDataClientSettings settings;
    std::string strUserId;
    int64_t llMiSeqNo = 0;
    int nUseUserDataBackup = 0;
    bool bServiceEnable3 = true;
    // Writes the kind's comma-separated text at path; 0 when written.
    std::function<int(int kind, const std::string &path)> writeKind;
    // Shows a text to the user (only asked when bShowMessage is set).
    std::function<void(const std::string &text)> showMessage;
};

// 0 backed up (or no version server), 1 option off and not forced, 2 service
// switch off, 11 nothing to back up, -101 client not initialised, -201
// encryption failed, -202 upload failed, kBackupAllWritersFailed.
int RunUserDataBackup(UserDataBackupDeps &deps, bool bForce, bool bSkipIfEmpty, bool bShowMessage);

// The writers of the program: the personal address-book file and the memo
// backups.
int WriteUserDataKind(CQDBManager &db, int kind, const std::string &path, CDailyLog &log);
