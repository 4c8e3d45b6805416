// Which stored messages a kind tab of the message history shows, for a list
// load and for a search: the tabs "전체" and "예약발송" fold each reserved
// group into one row, "차단" reads the blocked messages.
#pragma once

#include "sms_records.h"

#include <string>

class CQDBManager;

inline constexpr int kSmsLogKindAll = 0;
inline constexpr int kSmsLogKindReserved = 3;
inline constexpr int kSmsLogKindBlocked = 5;
inline constexpr int kSmsLogKindCount = 6;

enum class SmsLogLoad { List, Search };

// The data layer's result (0 on success); list is emptied first.
int LoadSmsLogList(CQDBManager &db, SmsLogLoad load, const std::string &strUserPhone, int nLogKind,
                   const std::string &strKeyword, CSmsLogTbDataList &list);
