// The call history and the shared call memos the service keeps per account.
// Calls come newest first by time (then by number); each may carry caller
// information, a recording flag and a detail. Memos are the shared ones
// (type 2) only: private memos never reach the service.
//
// Call kinds (the service's numbering): 2 outgoing, 3 incoming, 4 missed,
// 5 failed; a query of kind 1 means every kind.
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

struct CallRow {
    int64_t id = 0; // 0: the store numbers it
    std::string time;
    std::string caller;
    std::string callee;
    int result = 200;
    int kind = 3;
    int status = 0;
    int recorded = 0;
    int aiRecord = 0;
    int aiMemo = 0;
    std::string callerInfoName; // the caller-information service's registered name
    std::string spamDesc;
    int spamCount = 0;
    int detailValue = 0;
    std::string detailText;
    bool absent = false; // reached the account while it was logged out
};

struct MemoRow {
    int64_t id = 0; // 0: the store numbers it
    int64_t callId = 0;
    std::string first;  // the call's caller
    std::string second; // the call's callee
    std::string title;
    std::string memo;
    std::string group;
    std::string progress;
    std::string insTime;
    std::string modTime;
};

class CallHistoryStore {
public:
    explicit CallHistoryStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();

    int64_t AddCall(const std::string &account, const CallRow &row);
    // Many through one statement (a seeded history of 100000).
    void AddCalls(const std::string &account, const std::vector<CallRow> &rows,
                  const std::function<void()> &eachStored);
    std::optional<CallRow> FindCall(const std::string &account, int64_t id);
    int CountCalls(const std::string &account, int kind);
    // HVDCallData objects, newest first.
    Json::Value CallPage(const std::string &account, int kind, int start, int count);
    // The absent calls, oldest first; they are absent no more.
    Json::Value TakeAbsentCalls(const std::string &account);
    bool DeleteCall(const std::string &account, int64_t id);
    bool ClearRecording(const std::string &account, int64_t id);
    // What the service reports of a call once a recording of it is made:
    // its result and whether it has a transcript memo.
    bool SetRecordedOutcome(const std::string &account, int64_t id, int result, int aiMemo);
    static Json::Value CallToHvd(const CallRow &row);

    int64_t AddMemo(const std::string &account, const MemoRow &row);
    std::optional<MemoRow> FindMemo(const std::string &account, int64_t id);
    bool UpdateMemo(const std::string &account, const MemoRow &row);
    bool DeleteMemo(const std::string &account, int64_t id);
    int CountMemos(const std::string &account);
    // HVDCallMemoData objects, newest first.
    Json::Value MemoPage(const std::string &account, int start, int count);
    static Json::Value MemoToHvd(const MemoRow &row);

private:
    CppSQLite3DB &m_db;
};

} // namespace hvsim
