// The message history the service keeps per account: every message sent or
// received on the account's lines, newest first by time (then by number).
// This is the one store of messages in the simulator: the message list
// pages, counts, absence list and deletes read and write it, and so does
// whatever else serves messages (MessagePage gives a page as the wire's
// HVDSmsData objects, ready for a list answer).
//
// Kinds (the service's numbering): 2 sent, 3 received, 5 failed, 6 reserved;
// a query of kind 1 means every kind.
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <cstdint>
#include <string>

namespace hvsim {

struct MessageRow {
    int64_t id = 0;   // 0: the store numbers it
    std::string time; // "YYYY-MM-DD HH:MM:SS"
    std::string caller;
    std::string callee;
    int kind = 3;
    int type = 1; // 1 short, 2 long or picture
    std::string message;
    std::string reserve; // reserved sending time; "" when not reserved
    int block = 0;       // above 0: the service blocked it
    bool absent = false; // arrived while the account was logged out
};

class MessageHistoryStore {
public:
    explicit MessageHistoryStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    // The row's number.
    int64_t Add(const std::string &account, const MessageRow &row);
    int Count(const std::string &account, int kind);
    // Rows nStart .. nStart + nCount - 1 of the kind, newest first, as HVDSmsData.
    Json::Value MessagePage(const std::string &account, int kind, int start, int count);
    // The absent rows, oldest first, as HVDSmsData; they are absent no more.
    Json::Value TakeAbsent(const std::string &account);
    bool Delete(const std::string &account, int64_t id);

    static Json::Value ToHvd(const MessageRow &row);

private:
    Json::Value Select(const std::string &sql, const std::string &account, int kind, int start, int count);
    CppSQLite3DB &m_db;
};

} // namespace hvsim
