// A small store of an account's messages as the service keeps them, for the
// message reads of the program: pages of the list by kind (GetSmsList, newest
// first), one message (GetSms), the reserved (scheduled) ones with their
// cancel and change, the message numbers of the last scheduled send
// (GetRecvPhone) and the attachments of multimedia messages (GetMmsData,
// each a small picture the simulator serves at kMmsPicturePath).
//
// Kinds: 2 sent, 3 received, 5 failed, 6 scheduled. A reserved short message
// (type 1) belongs to a group that is cancelled and changed as a whole; a
// reserved long one is cancelled and changed by its own number. Cancelled
// messages leave the store.
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string>

namespace hvsim {

class MethodTable;
struct SimContext;
struct HttpAnswer;

inline constexpr const char *kMmsPicturePath = "/tellane/mms/picture.png";

struct SimMessage {
    int64_t smsNo = 0;
    int kind = 2;
    int type = 1;
    int64_t groupNo = 0;
    std::string caller;
    std::string callee;
    std::string result;
    std::string date;
    std::string reserve;
    int status = 2200;
    int block = 0;
    std::string message;
    int pictures = 0; // attachments of a multimedia message
};

class SimMessageStore {
public:
    explicit SimMessageStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    // Replaces a message of the same number.
    void Add(const std::string &account, const SimMessage &m);
    // nKind 1: every kind.
    Json::Value Page(const std::string &account, int kind, int start, int count);
    std::optional<Json::Value> One(const std::string &account, int64_t smsNo);
    // The members of a reserved message: its group's for a short one.
    Json::Value Reserved(const std::string &account, int64_t smsNo, bool shortMessage);
    // Rows changed.
    int CancelGroup(const std::string &account, const std::string &caller, int64_t groupNo);
    int CancelOne(const std::string &account, const std::string &caller, int64_t smsNo);
    int EditGroup(const std::string &account, const std::string &caller, int64_t groupNo, const std::string &text,
                  const std::string &reserve);
    int EditOne(const std::string &account, const std::string &caller, int64_t smsNo, const std::string &text,
                const std::string &reserve);
    Json::Value LastSendNumbers(const std::string &account);
    Json::Value Attachments(const std::string &account, int64_t smsNo);

private:
    CppSQLite3DB &m_db;
};

// GetRecvPhone (13), CancelReserveSMS (23), GetSmsList (35), GetSms (39),
// GetMmsData (88), GetReserveSMS (97), EditReserveLMS (111),
// CancelReserveLMS (112), GetReserveLMS (113), EditReserveExSMS (114).
void RegisterSimMessageMethods(MethodTable &table);

// Admin: add-message.
HttpAnswer AdminAddMessage(SimContext &ctx, const Json::Value &body);

} // namespace hvsim
