// The largest backups the program allows of the user's data kept on the data
// server: the client's reading of them and the simulator's data server both
// take their bounds from these counts.
//
// The counts: a personal book of up to 30000 entries, private call memos
// numbered 500001 to 699999 (199999 of them), and to-do memos, which have
// no count of their own: 10000 of them are allowed for. With every text at
// its limit, one row of the backup file takes at most about 1800 bytes for
// an entry (its 1564 bytes of texts and a group path), 420 for a call memo
// (title 30, text 256, numbers, name, time) and 2060 for a to-do memo (its
// 2000 bytes and the note's place); a quote or a line end in a text can
// double its bytes in the comma-separated file.
#pragma once

#include <cstddef>

inline constexpr std::size_t kBackupAddressRowMaxBytes = 1800;
inline constexpr std::size_t kBackupCallMemoRowMaxBytes = 420;
inline constexpr std::size_t kBackupTodoRowMaxBytes = 2060;
inline constexpr std::size_t kBackupMaxAddressRows = 30000;
inline constexpr std::size_t kBackupMaxCallMemoRows = 199999;
inline constexpr std::size_t kBackupMaxTodoRows = 10000;
