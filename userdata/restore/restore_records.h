// The memo records of the restores, built from the fields of one backup
// record without any database: the call memo, and the to-do memo with the
// bounds the restore puts on it.
#pragma once

#include "call_records.h"
#include "todo_record.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using RestoreFields = std::vector<std::string>;

// Field i, or "" for a record with fewer fields.
const std::string &RestoreField(const RestoreFields &fields, int i);

inline constexpr int kCallMemoFieldCount = 9;
inline constexpr int kTodoFieldCount = 7;

// The personal call memo of a record: the peer number and the call number
// are the digits of their fields (the call number 0 when the record names
// none). Times stay as written.
CCallMemoTbData CallMemoFromRecord(const RestoreFields &fields);
// The call memo's title: "%s\r\n(%s)" with the name and the peer's display
// form, or the display form alone.
std::string RestoredCallTitle(const std::string &strName, const std::string &strPeerDigits);

struct TodoRestoreScreen {
    int nWidth = 0;
    int nHeight = 0;
    std::time_t now = 0;
    std::string strNowText;
};
// The to-do memo of a record, inside the work area.
CTodoMemoTbData TodoMemoFromRecord(const RestoreFields &fields, const TodoRestoreScreen &screen);
