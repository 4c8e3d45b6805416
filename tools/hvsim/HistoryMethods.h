// The control methods over the histories and shared memos (CallHistory.h,
// MessageHistory.h), the SyncCallMemo event they raise, and the admin
// commands that add to them as the service would.
#pragma once

#include "SimTime.h"

#include "AdminCommands.h"
#include "CallHistory.h"

#include <string>
#include <vector>

namespace hvsim {

class MethodTable;
struct SimContext;

inline constexpr const char *kEventSyncCallMemo = "SyncCallMemo";
inline constexpr int kDispidSyncCallMemo = 9;
inline constexpr int kSyncMemoAdd = 0;
inline constexpr int kSyncMemoModify = 1;
inline constexpr int kSyncMemoDelete = 2;

// Both stores' tables (called once at start, inside the start's transaction).
void CreateHistoryTables(SimContext &ctx);

// GetAbsenceCallList (7), GetAbsenceSmsList (8), NewCallMemo (18),
// EditCallMemo (19), DelCallMemo (20), GetCallList (34), GetCallCount (36),
// GetSmsCount (37), GetCall (38), GetCallMemoList (40), GetCallMemoCount (41),
// GetCallMemo (42), DelSms (46), DelCall (47), DelRecord (107).
void RegisterHistoryMethods(MethodTable &table);

// The memo's change to the account's logged-in client, if it has one.
void RaiseSyncCallMemo(SimContext &ctx, const std::string &account, int mode, const MemoRow &memo);

// add-call, add-message, reserved-messages, fail-reserve-requests, add-shared-memo,
// seed-history.
std::vector<AdminCommand> HistoryAdminCommands();

} // namespace hvsim
