/*
 * Answers the calls that send messages or place a call, working on the simulator's database.
 * SetRecvPhone and SetMmsFile build pending lists under the client id and a later send reads them,
 * so the recipients have to be set first. The message sends share one path: SendSpec fixes the
 * kind and unpacks the arguments, then Send makes the checks and stores the whole batch in one
 * transaction. SendCtc goes its own way, storing a call and pushing its events at once. A refused
 * request comes back as a result code.
 */
#include "SendingMethods.h"

#include "CallHistory.h"
#include "MessageHistory.h"
#include "MethodTable.h"
#include "RequestFaults.h"
#include "ResultCodes.h"
#include "Sending.h"
#include "SimContext.h"
#include "SimStorage.h"
#include "SimTime.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace hvsim {

namespace {

constexpr const char *kSlotTo = "to";
constexpr const char *kSlotFile = "file";
constexpr int kNoSuchFile = 404;
constexpr int kCallKindOutgoing = 2;
constexpr int kCtcCallerRinging = 201;
constexpr int kCtcCalleeAnswered = 200;
constexpr const char *kEventCTC = "CTC";
constexpr int kDispidCTC = 4;

enum class SendKind { Short, Long, ReservedShort, ReservedLong };

struct SendArgs {
    std::string caller;
    std::string reply;
    std::string text;
    std::string reserve; // "YYYYMMDDHHMM" for the reserved kinds
};

bool Reserved(SendKind kind)
{
    return kind == SendKind::ReservedShort || kind == SendKind::ReservedLong;
}

bool ShortKind(SendKind kind)
{
    return kind == SendKind::Short || kind == SendKind::ReservedShort;
}

// "YYYYMMDDHHMM" as the service's time text; "" when it is not twelve digits.
std::string ReserveTimeText(const std::string &reserve)
{
    // Twelve digits are cut by position: "202503041530" becomes "2025-03-04 15:30:00". The seconds
    // are always 00 because the input has none.
    if (reserve.size() != 12)
        return "";
    for (char c : reserve)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return "";
    return reserve.substr(0, 4) + "-" + reserve.substr(4, 2) + "-" + reserve.substr(6, 2) + " " +
           reserve.substr(8, 2) + ":" + reserve.substr(10, 2) + ":00";
}

int Send(SimContext &ctx, const std::string &clientId, SendKind kind, const SendArgs &a)
{
    const auto account = ctx.SessionAccount(clientId);
    if (!account)
        return kNotLoggedIn;
    SendingStore store(ctx.storage.Db());
    if (const std::optional<int> fault = RequestFaults(ctx.storage.Db()).Take(*account, kFaultSends))
        return *fault;
    const std::vector<std::string> to = store.Pending(clientId, kSlotTo);
    if (to.empty())
        return kSendNoRecipient;
    if (a.text.empty())
        return kSendNoMessage;
    if (ServiceByteLength(a.text) > (ShortKind(kind) ? kShortMessageBytes : kLongMessageBytes))
        return kSendTooLong;
    const std::optional<SendLine> line = store.FindLine(*account, a.caller);
    if (!line || line->permitSmsSend != 1)
        return kSendBadCaller;
    // The batch is all or nothing: with a limit of 100, 98 sent and three recipients, 2 < 3
    // refuses the send and no message is stored.
    if (line->limit - line->sent < static_cast<int>(to.size()))
        return kSendOverQuota;
    // An unusable time ends a reserved send with 0 here, before the transaction, so no message is
    // stored and nothing is counted.
    const std::string dueText = Reserved(kind) ? ReserveTimeText(a.reserve) : "";
    if (Reserved(kind) && dueText.empty())
        return 0;

    // Message rows, deliveries and the quota count are written under one transaction, so the count
    // does not drift from the messages stored.
    SimTransaction tx(ctx.storage.Db());
    // Only an immediate long send counts the pending pictures; the other kinds store 0 even when
    // SetMmsFile has filled the list.
    const int pictures = kind == SendKind::Long ? static_cast<int>(store.Pending(clientId, kSlotFile).size()) : 0;
    const DeliverySetting delivery = store.Delivery(*account);
    MessageHistoryStore messages(ctx.storage.Db());
    int64_t group = 0;
    for (const std::string &number : to) {
        MessageRow m;
        m.time = SimNowText();
        m.caller = line->userPhone;
        m.callee = number;
        m.kind = Reserved(kind) ? kMessageKindScheduled : 2;
        m.type = ShortKind(kind) ? 1 : 2;
        m.status = kSendStatusWaiting;
        m.message = a.text;
        m.reserve = dueText;
        m.pictures = pictures;
        // Immediate messages keep group 0. In a reserved batch the first row is stored with 0
        // because its number is not known yet, then stored again with its own id: if the ids are
        // 7, 8 and 9, all three end in group 7.
        m.groupNo = group;
        m.id = messages.Add(*account, m);
        if (group == 0 && Reserved(kind)) {
            // The batch's members share the first one's number as their group.
            group = m.id;
            m.groupNo = group;
            messages.Add(*account, m);
        }
        store.ScheduleDelivery(*account, m.id, dueText, delivery.result, SteadyMs() + delivery.delayMs);
    }
    store.CountSent(*account, line->hvPhone, static_cast<int>(to.size()));
    tx.Commit();
    return kResultOk;
}

CallResult Status(int result)
{
    return {result, result};
}

// The kind is a template argument, so the handler can use it without capturing it. textResult
// picks whether the value answered is the code as text or as a number; the second field is the
// number either way.
template <SendKind kind> MethodSpec SendSpec(const char *name, int dispid, bool textResult)
{
    std::vector<ArgKind> args(Reserved(kind) ? 4 : 3, ArgKind::Text);
    return {name, dispid, std::move(args), [textResult](SimContext &ctx, const CallRequest &req) {
                const SendArgs a{req.Text(0), req.Text(1), req.Text(2), Reserved(kind) ? req.Text(3) : ""};
                const int result = Send(ctx, req.clientId, kind, a);
                if (textResult)
                    return CallResult{std::to_string(result), result};
                return Status(result);
            }};
}

// Wraps a pending-list method with the login check, so fn runs only for a logged-in client and has
// nothing to return but a result code.
template <class Fn> MethodSpec ListSpec(const char *name, int dispid, std::vector<ArgKind> args, Fn fn)
{
    return {name, dispid, std::move(args), [fn](SimContext &ctx, const CallRequest &req) {
                if (!ctx.SessionAccount(req.clientId))
                    return Status(kNotLoggedIn);
                return Status(fn(SendingStore(ctx.storage.Db()), req));
            }};
}

CallResult SendCtc(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return Status(kNotLoggedIn);
    SendingStore store(ctx.storage.Db());
    if (const std::optional<int> fault = RequestFaults(ctx.storage.Db()).Take(*account, kFaultSends))
        return Status(*fault);
    const std::string callee = req.Text(1);
    const std::optional<SendLine> line = store.FindLine(*account, req.Text(0));
    // Only the existence of the line matters for a call; permitSmsSend and the quota, which Send
    // checks, are not looked at.
    if (!line)
        return Status(kNoSuchLine);
    if (callee.empty())
        return Status(kSendNoRecipient);

    CallRow row;
    row.time = SimNowText();
    row.caller = line->userPhone;
    row.callee = callee;
    row.kind = kCallKindOutgoing;
    row.result = 0;
    row.id = CallHistoryStore(ctx.storage.Db()).AddCall(*account, row);
    // The call is stored first because the events carry its row number. When no client is found,
    // the stored call stays and no events go out.
    if (const auto client = ctx.sessions.ClientOf(*account)) {
        for (int result : {kCtcCallerRinging, kCtcCalleeAnswered}) {
            Json::Value args(Json::arrayValue);
            // Arguments go by position: the line's number, the callee, the result, the call's row
            // number and an empty text. hvPhone is preferred, and userPhone takes its place when
            // it is empty.
            args.append(line->hvPhone.empty() ? line->userPhone : line->hvPhone);
            args.append(callee);
            args.append(std::to_string(result));
            args.append(std::to_string(row.id));
            args.append("");
            ctx.events.Push(*client, kEventCTC, kDispidCTC, std::move(args));
        }
    }
    return Status(kResultOk);
}

} // namespace

void RegisterSendingMethods(MethodTable &table)
{
    using K = ArgKind;
    table.Add({"SendCTC", 5, {K::Text, K::Text}, SendCtc});
    table.Add(ListSpec("SetRecvPhone", 12, {K::Text}, [](SendingStore s, const CallRequest &req) {
        if (req.Text(0).empty())
            return kSendNoRecipient;
        s.AddPending(req.clientId, kSlotTo, req.Text(0));
        return kResultOk;
    }));
    table.Add(ListSpec("RemoveAllRecvPhone", 15, {}, [](SendingStore s, const CallRequest &req) {
        s.ClearPending(req.clientId, kSlotTo);
        return kResultOk;
    }));
    table.Add(SendSpec<SendKind::Short>("SendSMS", 16, false));
    table.Add(SendSpec<SendKind::ReservedShort>("SendReserveSMS", 21, true));
    table.Add(ListSpec("SetMmsFile", 89, {K::Text}, [](SendingStore s, const CallRequest &req) {
        // The program and the service share the machine here: a picture the
        // service cannot read is refused as a real service would refuse it.
        std::ifstream file(req.Text(0), std::ios::binary);
        if (!file)
            return kNoSuchFile;
        s.AddPending(req.clientId, kSlotFile, req.Text(0));
        return kResultOk;
    }));
    table.Add(ListSpec("RemoveAllMmsFile", 91, {}, [](SendingStore s, const CallRequest &req) {
        s.ClearPending(req.clientId, kSlotFile);
        return kResultOk;
    }));
    table.Add(SendSpec<SendKind::Long>("SendMMS", 92, false));
    table.Add(SendSpec<SendKind::ReservedLong>("SendReserveLMS", 110, false));
}

} // namespace hvsim
