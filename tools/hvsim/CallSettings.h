// What the service keeps of a line's call settings beyond the line itself:
// the forced end of live calls (their end time, extended or cancelled by the
// client), the lines that may not block calls, and a fault an operator arms
// so that the account's next settings request fails as the network would.
//
// SetLineState (78) stores the line's state and forwarding number;
// CallExtend (128), CallTerminateCancel (129) and CallForceEnd (130) answer
// 200 done, 300 no such call, 301 a call without forced end, 400 a bad
// argument, 500 the armed network fault, and raise the events the client
// shows (V2CallTerminateExtend, CallTerminate).
#pragma once

#include "AdminCommands.h"
#include "CppSQLite3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

class MethodTable;
struct SimContext;

// The code of a settings request cut off by the armed fault.
inline constexpr int kSettingsNetworkError = 1600;
// The same fault on the requests about a live call.
inline constexpr int kCallEndNetworkError = 500;
// The answer of a call-block request on a line that may not block calls.
inline constexpr int kCallBlockNotPermitted = 4110;

struct CallTermRow {
    int64_t callNo = 0;
    std::string callId;
    std::string line; // the user's number of the line
    int execTime = 0; // seconds from the answer to the end
    int notiTime = 0; // seconds from the answer to the notice
    int64_t answeredMs = 0; // the timers' clock at the answer
    bool noticeSent = false;
};

// A live call with forced end and the account it belongs to.
struct AccountCallTerm {
    std::string account;
    CallTermRow row;
};

class CallSettingsStore {
public:
    explicit CallSettingsStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    // Arms the fault for the account's next `count` settings requests.
    void ArmFault(const std::string &account, int count);
    // True (and one fewer left) when the account's next request is to fail.
    bool TakeFault(const std::string &account);

    void SetCallBlockDenied(const std::string &account, const std::string &line, bool denied);
    bool IsCallBlockDenied(const std::string &account, const std::string &line);

    void ArmCallTerm(const std::string &account, const CallTermRow &row);
    std::optional<CallTermRow> FindCallTerm(const std::string &account, int64_t callNo);
    // Moves the end and the notice by the same time; the moved notice is
    // due again.
    void SetCallTermExec(const std::string &account, int64_t callNo, int execTime);
    void MarkCallTermNoticeSent(const std::string &account, int64_t callNo);
    // The calls whose end or unsent notice is due at `nowMs`.
    std::vector<AccountCallTerm> DueCallTerms(int64_t nowMs);
    void DropCallTerm(const std::string &account, int64_t callNo);

private:
    CppSQLite3DB &m_db;
};

// A call answered on a line with the forced end: its end time starts.
void ArmCallTermOnAnswer(SimContext &ctx, const std::string &account, int64_t callNo, const std::string &callId,
                         const std::string &lineNumber);

// The service's notice that the call ends soon (V2CallTerminate with its end
// times) to the account's client; false when no client is logged in.
bool RaiseCallEndNotice(SimContext &ctx, const std::string &account, const CallTermRow &term);

// The service ends the call: its forced end goes and the client hears
// CallTerminate with the call's length.
void EndCallTerm(SimContext &ctx, const std::string &account, const CallTermRow &term, int callSeconds);

// SetLineState (78), SetBlockList (115), CallExtend (128),
// CallTerminateCancel (129), CallForceEnd (130).
void RegisterCallSettingsMethods(MethodTable &table);

// set-line-state, set-force-end, fail-next-settings, deny-call-block,
// call-end-notice.
std::vector<AdminCommand> CallSettingsAdminCommands();

} // namespace hvsim
