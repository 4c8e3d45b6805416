// The change test of the backup: per kind a text made of the latest
// modification time and the row count, compared with the text stored at the
// last backup, and which kinds a backup run takes.
#pragma once

#include <array>
#include <string>

class CQDBManager;

enum UserDataKindIndex { kUdAddress = 0, kUdCallMemo = 1, kUdTodo = 2, kUdKindCount = 3 };

inline constexpr const char *kBackupTextGroup = "USERDATA_BACKUP_CKSUM";

struct UserDataChangeTexts {
    std::string strGroup;                      // "PriAddressGroup"
    std::array<std::string, kUdKindCount> texts; // "PriAddress", "PriCallMemo", "TodoMemo"
    std::array<int, kUdKindCount> counts{};    // -1 when the count failed
};

// The kind's name in the backup texts and on the server.
const char *UserDataKindName(int kind);

UserDataChangeTexts ComputeChangeTexts(CQDBManager &db);
// The stored texts of a user (a missing row reads as "").
UserDataChangeTexts LoadStoredChangeTexts(CQDBManager &db, const std::string &strUserId);
// Stores the group text and the texts of the kinds marked in which.
bool StoreChangeTexts(CQDBManager &db, const std::string &strUserId, const UserDataChangeTexts &texts,
                      const std::array<bool, kUdKindCount> &which);

struct BackupChoice {
    std::array<bool, kUdKindCount> take{};
    // Kinds left out because they were never backed up here and hold
    // nothing: their server copy, if any, may be the only one.
    std::array<bool, kUdKindCount> keptServerCopy{};
};

BackupChoice ChooseBackupKinds(const UserDataChangeTexts &now, const UserDataChangeTexts &stored, bool bForce,
                               bool bSkipIfEmpty);
