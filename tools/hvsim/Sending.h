// What the service keeps for sending messages: each client's pending
// recipient and attachment lists (the control gathers them before a send),
// how and when delivery results come back, and the deliveries that are due
// (immediate sends after their delay, reserved sends at their time).
//
// A send stores one message per recipient (kind 2 waiting, or 6 scheduled)
// and counts it against the sending line's quota (lines.nSmsCount_Sent).
// When a delivery falls due, the message becomes a sent message with the
// delivery's status and the account's client gets the MMS event (mode 1)
// with the result.
#pragma once

#include "CppSQLite3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

// The request kind under which `fail-sends` arms its failures (RequestFaults).
inline constexpr const char *kFaultSends = "sends";

struct SimContext;

inline constexpr int kSendStatusWaiting = 2900;
inline constexpr int kDeliveryDelivered = 200;
// Service results of the send methods.
inline constexpr int kSendNoRecipient = 4001;
inline constexpr int kSendNoMessage = 4003;
inline constexpr int kSendOverQuota = 4004;
inline constexpr int kSendBadCaller = 4005;
inline constexpr int kSendTooLong = 4006;
inline constexpr std::size_t kShortMessageBytes = 80;
inline constexpr std::size_t kLongMessageBytes = 2000;

// Bytes of the text in the service's code page: ASCII one, any other two.
std::size_t ServiceByteLength(const std::string &utf8);

struct SendLine {
    std::string userPhone;
    std::string hvPhone;
    int permitSmsSend = 0;
    int limit = 0;
    int sent = 0;
};

struct DeliverySetting {
    int result = kDeliveryDelivered;
    int delayMs = 300;
};

class SendingStore {
public:
    explicit SendingStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();

    // Pending lists of a client ("to" numbers, "file" paths), in order.
    void AddPending(const std::string &clientId, const char *slot, const std::string &value);
    void ClearPending(const std::string &clientId, const char *slot);
    std::vector<std::string> Pending(const std::string &clientId, const char *slot);

    // The account's line with this user or operator number.
    std::optional<SendLine> FindLine(const std::string &account, const std::string &number);
    void CountSent(const std::string &account, const std::string &hvPhone, int count);
    // False when the account has no such line.
    bool SetQuota(const std::string &account, const std::string &number, int limit, std::optional<int> sent);

    void SetDelivery(const std::string &account, const DeliverySetting &setting);
    DeliverySetting Delivery(const std::string &account);

    // A delivery of the message falls due at dueText ("YYYY-MM-DD HH:MM:SS")
    // or, when that is empty, after the account's delay.
    void ScheduleDelivery(const std::string &account, int64_t messageId, const std::string &dueText, int result,
                          int64_t dueMs);

    struct Due {
        std::string account;
        int64_t messageId = 0;
        int result = 0;
    };
    // The deliveries due by now; they leave the store.
    std::vector<Due> TakeDue(const std::string &nowText, int64_t nowMs);

private:
    CppSQLite3DB &m_db;
};

// Milliseconds of the steady clock, as ScheduleDelivery and TakeDue count them.
int64_t SteadyMs();

// Completes the deliveries that are due: the messages become sent (or
// failed) with the delivery's status and the logged-in clients hear of it.
void DeliverDueMessages(SimContext &ctx);

} // namespace hvsim
