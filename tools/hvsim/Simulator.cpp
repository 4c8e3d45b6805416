#include "Simulator.h"

#include "AddressbookMethods.h"
#include "AdminCommands.h"
#include "BlockLists.h"
#include "CallSettings.h"
#include "CallTermTimer.h"
#include "DemoSeed.h"
#include "RecordControlMethods.h"
#include "RecordSyncMethod.h"
#include "RequestFaults.h"
#include "Recordings.h"
#include "HistoryMethods.h"
#include "MessageMethods.h"
#include "MyInfoMethods.h"
#include "ResultCodes.h"
#include "SendingMethods.h"
#include "Sending.h"
#include "SessionMethods.h"
#include "SimError.h"
#include "SimTime.h"
#include "TellaneWire.h"
#include "WireJson.h"

#include <condition_variable>

namespace hvsim {

namespace {
// Bounds that keep a misbehaving client from growing the simulator without end.
// A whole-book resend queues one event per group and entry at once (a
// company book holds up to 50000), so a queue holds that many, and room for
// the calls, messages and changes that come meanwhile. A resend drops what
// an earlier one left unread, so one resend at a time fills it.
constexpr std::size_t kMaxQueuedEvents = tellane_wire::kCompanyBookMaxItems + 10000;
constexpr std::size_t kMaxClients = 256;
constexpr std::chrono::milliseconds kDeliveryTick{100};

void CreateTables(SimContext &ctx)
{
    SimTransaction tx(ctx.storage.Db());
    ctx.accounts.CreateTables(); // first: the other tables refer to it
    ctx.lines.CreateTables();
    ctx.env.CreateTables();
    ctx.templates.CreateTables();
    ctx.sessions.CreateTables();
    ctx.loginLog.CreateTables();
    ctx.versionServer.CreateTables();
    ctx.addressBooks.CreateTables();
    RecordingStore(ctx.storage.Db()).CreateTables();
    BlockListStore(ctx.storage.Db()).CreateTables();
    CallSettingsStore(ctx.storage.Db()).CreateTables();
    RecordStorageStore(ctx.storage.Db()).CreateTables();
    CreateHistoryTables(ctx);
    SendingStore(ctx.storage.Db()).CreateTables();
    RequestFaults(ctx.storage.Db()).CreateTables();
    ctx.userData.CreateTables();
    tx.Commit();
}

bool HasNoAccounts(SimContext &ctx)
{
    return ctx.storage.Db().execQuery("SELECT COUNT(*) FROM accounts").getInt64Field(0) == 0;
}
} // namespace

Simulator::Simulator(const SimulatorOptions &options)
    : m_storage(options.dbPath), m_accounts(m_storage.Db()), m_lines(m_storage.Db()), m_env(m_storage.Db()),
      m_templates(m_storage.Db()), m_sessions(m_storage.Db()),
      m_events(kMaxQueuedEvents, kMaxClients, options.maxWaitingPolls), m_loginLog(m_storage.Db()),
      m_versionServer(m_storage.Db()), m_addressBooks(m_storage.Db()),
      m_userData(m_storage.Db(), options.dbPath),
      m_ctx{m_storage, m_accounts, m_lines, m_env, m_templates, m_sessions, m_events, m_loginLog, m_versionServer,
            options.modulePath, m_addressBooks, options.clockMs ? options.clockMs : WallClockMs, m_userData, m_progress,
            m_state},
      m_loginIdleBound(options.loginIdleBound)
{
    RegisterSessionMethods(m_methods);
    RegisterLineMethods(m_methods);
    RegisterEnvironmentMethods(m_methods);
    RegisterTemplateMethods(m_methods);
    RegisterAddressbookMethods(m_methods);
    RegisterRecordingMethods(m_methods);
    RegisterRecordSyncMethod(m_methods);
    RegisterRecordControlMethods(m_methods);
    RegisterBlockListMethods(m_methods);
    RegisterMessageMethods(m_methods);
    RegisterHistoryMethods(m_methods);
    RegisterCallSettingsMethods(m_methods);
    RegisterSendingMethods(m_methods);
    RegisterMyInfoMethods(m_methods);

    CreateTables(m_ctx);
    // A state file that holds the demo account keeps it with everything the
    // account gathered; only a missing one is made.
    if (options.seed || HasNoAccounts(m_ctx))
        m_bSeeded = SeedDemoAccount(m_ctx);
    m_sessions.Load();
    // Delivery results, reserved sends and the forced end of calls fall due
    // while nobody calls.
    m_deliveryTicker = std::jthread([this](std::stop_token stop) {
        std::mutex waitMutex;
        std::condition_variable_any wake;
        std::unique_lock waitLock(waitMutex);
        for (;;) {
            wake.wait_for(waitLock, stop, kDeliveryTick, [] { return false; });
            if (stop.stop_requested())
                return;
            const StateLock::Hold hold(m_state);
            DeliverDueMessages(m_ctx);
            EndDueCalls(m_ctx);
        }
    });
}

bool Simulator::TouchClient(const std::string &clientId)
{
    // A client without a login (or a pending kick-out) has nothing the
    // service must remember.
    return m_events.Touch(clientId, [this](const std::string &id) { return !m_sessions.HasSession(id); });
}

void Simulator::EndSilentLogins()
{
    const auto before = SessionTable::Clock::now() - m_loginIdleBound;
    const auto polling = [this](const std::string &id) { return m_events.IsWaiting(id); };
    for (const std::string &client : m_sessions.SilentSince(before, polling)) {
        m_sessions.Close(client);
        RaiseLogin(m_events, client, kLoginEventLoggedOut);
    }
}

CallResult Simulator::Call(const std::string &clientId, const Json::Value &body, std::string &method)
{
    if (!body.isObject())
        throw BadRequest("the body must be a JSON object");
    const Json::Value &name = body["method"];
    if (!name.isString())
        throw BadRequest("\"method\" must be a text");
    method = name.asString();
    const MethodSpec *entry = m_methods.Find(method);
    if (!entry)
        throw BadRequest("unknown method \"" + method + "\"");
    const Json::Value &args = body.isMember("args") ? body["args"] : Json::Value(Json::arrayValue);
    CheckArgs(*entry, args);

    const StateLock::Hold hold(m_state);
    if (!TouchClient(clientId))
        throw SimError(503, "too many clients");
    m_sessions.Heard(clientId);
    EndSilentLogins();
    if (const std::optional<std::string> account = m_sessions.AccountOf(clientId))
        if (const std::optional<int> status = RequestFaults(m_storage.Db()).Take(*account, CallFaultName(method)))
            throw SimError(*status, "the armed fault of " + method);
    return entry->handler(m_ctx, CallRequest{clientId, args});
}

HttpAnswer Simulator::Events(const std::string &clientId, int64_t after, std::chrono::milliseconds wait)
{
    if (!TouchClient(clientId))
        throw SimError(503, "too many clients");
    m_sessions.Heard(clientId);
    {
        // Left to the next request while another one holds the lock: the
        // poll answers at once whatever the service is working on.
        const StateLock::Hold hold(m_state, std::try_to_lock);
        if (hold)
            EndSilentLogins();
    }
    const std::vector<WireEvent> events = m_events.Wait(clientId, after, wait);
    // The poll's own wait does not count as silence.
    m_sessions.Heard(clientId);
    Json::Value list(Json::arrayValue);
    for (const WireEvent &e : events) {
        Json::Value event(Json::objectValue);
        event["seq"] = Json::Int64(e.seq);
        event["name"] = e.name;
        event["dispid"] = e.dispid;
        event["args"] = e.args;
        list.append(std::move(event));
    }
    Json::Value out(Json::objectValue);
    out["events"] = std::move(list);
    return {200, out};
}

bool Simulator::Leave(const std::string &clientId)
{
    const StateLock::Hold hold(m_state);
    m_sessions.ClearPendingKickOut(clientId);
    if (!m_sessions.HasSession(clientId))
        return false;
    // Nobody will read an event for it.
    m_sessions.Close(clientId);
    return true;
}

HttpAnswer Simulator::Admin(const std::string &command, const Json::Value &body)
{
    const AdminCommand *c = FindAdminCommand(command);
    if (!c)
        throw NotFound("unknown admin command \"" + command + "\"");
    CheckAdminBody(*c, body);
    const std::lock_guard oneAtATime(m_adminMutex);
    const StateLock::Hold hold(m_state);
    const JobProgress::Job job(m_progress, c->name);
    EndSilentLogins();
    return c->handler(m_ctx, body);
}

HttpAnswer Simulator::LoginLog(const Json::Value &body)
{
    const StateLock::Hold hold(m_state);
    return AnswerLoginLog(m_ctx, body);
}

RawAnswer Simulator::VersionCheck(const std::string &body, const std::string &serverAddress)
{
    const StateLock::Hold hold(m_state);
    return AnswerVersionCheck(m_ctx, body, serverAddress);
}

PatchAnswer Simulator::Patch(const std::string &query, const std::string &range)
{
    const StateLock::Hold hold(m_state);
    return AnswerPatch(m_ctx, query, range);
}

RawAnswer Simulator::PatchSignature()
{
    const StateLock::Hold hold(m_state);
    return AnswerPatchSignature(m_ctx);
}

RawAnswer Simulator::UserDataUpload(const std::string &contentType, const std::string &body)
{
    const StateLock::Hold hold(m_state);
    return AnswerUserDataUpload(m_ctx, contentType, body);
}

RawAnswer Simulator::UserDataDownload(const std::string &query)
{
    const StateLock::Hold hold(m_state);
    return AnswerUserDataDownload(m_ctx, query);
}

RawAnswer Simulator::UserMyInfo(bool bSet, const std::string &query)
{
    const StateLock::Hold hold(m_state);
    return AnswerUserMyInfo(m_ctx, bSet, query);
}

} // namespace hvsim
