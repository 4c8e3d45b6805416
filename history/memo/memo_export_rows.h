// The cells of the memo exports and backup files, as texts, in the order the
// files carry them. Reading the call of each memo is left to the caller's
// look-up, so the rows are built the same way for the export and the backup.
#pragma once

#include "SpreadsheetWriter.h"
#include "call_records.h"
#include "todo_record.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

class CQDBManager;

// "메모", "X 좌표", "Y 좌표", "너비", "높이", "색상", "등록일시".
const SheetRow &TodoMemoCsvColumns();
SheetRow TodoMemoRow(const CTodoMemoTbData &memo);
// Sheet "TodoMemo Sheet" with the to-do export's widths (the head: no rows).
SheetTable TodoMemoHead();
SheetTable TodoMemoTable(const CTodoMemoTbDataList &list);

// The call of a memo, when it is in the local history.
using CallLookup = std::function<std::optional<CCallLogTbData>(int64_t llCallLogNo)>;
// Looks calls up in the user's local call history.
CallLookup LocalCallLookup(CQDBManager &db);

// The 13 columns of "CallMemo Sheet"; "NO" counts down from the number of memos.
const SheetRow &CallMemoExportColumns();
// The sheet's name, headers and widths, without rows.
SheetTable CallMemoExportHead();
// One memo's row, numbered nNo.
SheetRow CallMemoExportRow(const CCallMemoTbData &memo, size_t nNo, const CallLookup &calls,
                           const std::map<int, std::string> &classNames);
SheetTable CallMemoExportTable(const CCallMemoTbDataList &list, const CallLookup &calls,
                               const std::map<int, std::string> &classNames);

// The nine fields of the private call-memo backup.
const SheetRow &CallMemoCsvColumns();
SheetRow PriCallMemoRow(const CCallMemoTbData &memo, const CallLookup &calls);
