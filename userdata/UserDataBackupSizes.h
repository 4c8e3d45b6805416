// The bounds derived from the backups' largest sizes
// (userdata_backup_limits.h) for taking the backed-up files from the data
// server and reading them back.
#pragma once

#include "SpreadsheetReader.h"
#include "userdata_backup_limits.h"

#include <cstdint>

// The longest backed-up file taken from the data server: the call memos,
// the largest kind, are 168 MB with every byte doubled.
inline constexpr uint64_t kUserDataMaxFileBytes = 256ull << 20;
static_assert(kUserDataMaxFileBytes >= 2 * kBackupMaxCallMemoRows * kBackupCallMemoRowMaxBytes);
static_assert(kUserDataMaxFileBytes >= 2 * kBackupMaxAddressRows * kBackupAddressRowMaxBytes);

// The bounds a decrypted backup file is read within: no longer than its
// download, and as many rows as the call memos' numbers allow, with room.
SpreadsheetLimits UserDataBackupReadLimits();
