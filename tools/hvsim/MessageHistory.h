// The messages the service keeps per account (table `messages`): every
// message sent, received, failed or scheduled on the account's lines. Every
// message method and admin command reads and writes this one store: list
// pages and counts by kind, one message, the absence list, deletes, the
// scheduled messages with their cancel and change, the numbers of the last
// scheduled send and the attachments of multimedia messages (each a small
// picture the simulator serves at kMmsPicturePath).
//
// Kinds (the service's numbering): 2 sent, 3 received, 5 failed, 6 scheduled;
// a query of kind 1 means every kind. Pages are newest first by time, then by
// number. A scheduled short message (type 1) belongs to a group that is
// cancelled and changed as a whole; a scheduled long one is cancelled and
// changed by its own number. A cancel names the reservation by that number
// and gives a number of it: the sending line or one of its recipients (the
// program sends the recipient it read). Cancelled and deleted messages leave
// the store.
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

inline constexpr const char *kMmsPicturePath = "/tellane/mms/picture.png";
inline constexpr int kMessageKindReceived = 3;
inline constexpr int kMessageKindScheduled = 6;

struct MessageRow {
    int64_t id = 0;   // 0: the store numbers it (from 8000000001)
    std::string time; // "YYYY-MM-DD HH:MM:SS"
    std::string caller;
    std::string callee;
    int kind = kMessageKindReceived;
    int type = 1;        // 1 short, 2 long or multimedia
    int64_t groupNo = 0; // the group of a scheduled short message
    std::string result;
    int status = 1200;
    std::string message;
    std::string reserve; // scheduled sending time; "" when not scheduled
    int block = 0;       // above 0: the service blocked it
    int pictures = 0;    // attachments of a multimedia message
    bool absent = false; // arrived while the account was logged out
};

// The status the service gives a message of the kind.
int DefaultMessageStatus(int kind);

class MessageHistoryStore {
public:
    explicit MessageHistoryStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    // The row's number; a message of the same number is replaced.
    int64_t Add(const std::string &account, const MessageRow &row);
    // Many through one statement (a seeded history of 100000).
    void AddMany(const std::string &account, const std::vector<MessageRow> &rows,
                 const std::function<void()> &eachStored);
    int Count(const std::string &account, int kind);
    // Rows start .. start + count - 1 of the kind, newest first, as HVDSmsData.
    Json::Value MessagePage(const std::string &account, int kind, int start, int count);
    std::optional<Json::Value> One(const std::string &account, int64_t id);
    // The absent rows, oldest first, as HVDSmsData; they are absent no more.
    Json::Value TakeAbsent(const std::string &account);
    bool Delete(const std::string &account, int64_t id);

    // The members of a scheduled message: its group's for a short one, the
    // asked one first.
    Json::Value Reserved(const std::string &account, int64_t id, bool shortMessage);
    // Rows changed; none when the number is neither the reservation's line
    // nor one of its recipients.
    int CancelGroup(const std::string &account, const std::string &number, int64_t groupNo);
    int CancelOne(const std::string &account, const std::string &number, int64_t id);
    int EditGroup(const std::string &account, const std::string &caller, int64_t groupNo, const std::string &text,
                  const std::string &reserve);
    int EditOne(const std::string &account, const std::string &caller, int64_t id, const std::string &text,
                const std::string &reserve);
    // The members of the newest scheduled group, as HVDRecvPhoneData.
    Json::Value LastSendNumbers(const std::string &account);
    // As HVDMmsData.
    Json::Value Attachments(const std::string &account, int64_t id);
    // Every scheduled message, by number: {id, caller, callee, type, group,
    // reserve, message}.
    Json::Value ScheduledList(const std::string &account);

private:
    Json::Value Rows(CppSQLite3Statement &st);
    int Change(const char *sql, const std::string &account, const std::string &caller, int64_t number,
               const std::string *text, const std::string *reserve);
    bool HasNumber(const char *where, const std::string &account, const std::string &number, int64_t key);
    CppSQLite3DB &m_db;
};

} // namespace hvsim
