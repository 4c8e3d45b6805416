// The operator service as one object: storage, sessions, event queues, the
// method table and the admin commands. The HTTP server hands it parsed
// requests; every state change happens under the state lock (StateLock.h),
// which a handler lets go while it prepares a large request or answer. The
// event poll never waits for that lock: it reads the event hub and the
// logins under their own, so a poll is answered while any request is at work.
#pragma once

#include "Accounts.h"
#include "Environment.h"
#include "EventHub.h"
#include "HttpAnswer.h"
#include "Lines.h"
#include "LoginLog.h"
#include "MethodTable.h"
#include "Sessions.h"
#include "SimContext.h"
#include "SimStorage.h"
#include "StateLock.h"
#include "Templates.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace hvsim {

struct SimulatorOptions {
    std::string dbPath;
    bool seed = false;      // create the demo account at start when the state has none
    std::string modulePath; // what GetModulePath answers
    // A login whose client has neither called nor polled for events for this
    // long, and has no poll waiting, ends (its program is gone without saying
    // so). Far above a client's poll interval, so a busy client keeps its login.
    std::chrono::milliseconds loginIdleBound{60000};
    // Long polls that may wait at once, over every client.
    std::size_t maxWaitingPolls = 64;
    // The clock of the service's timers in milliseconds (empty: the wall
    // clock); tests pass their own to run a forced end without waiting.
    std::function<int64_t()> clockMs{};
};

class Simulator {
public:
    // Opens the database, creates missing tables and creates the demo
    // account when asked or when the database has no account, unless it
    // holds one already. Throws CppSQLite3Exception when the file cannot be
    // used.
    explicit Simulator(const SimulatorOptions &options);
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Whether this start created the demo account.
    bool Seeded() const { return m_bSeeded; }

    // POST /tellane/call: {"method": name, "args": [...]}. `method` receives
    // the method name once it is known (for the request log).
    CallResult Call(const std::string &clientId, const Json::Value &body, std::string &method);
    // GET /tellane/events.
    HttpAnswer Events(const std::string &clientId, int64_t after, std::chrono::milliseconds wait);
    // POST /tellane/leave: the client goes away with its program; its login
    // ends. Answers whether it had one.
    bool Leave(const std::string &clientId);
    // POST /admin/<command>.
    HttpAnswer Admin(const std::string &command, const Json::Value &body);
    // How far the admin command that runs now is (JobProgress.h); needs no lock.
    Json::Value AdminProgress() const { return m_progress.Report(); }
    // POST /rUvoDer/loginLog/loginLog.jsp (the version server's login log).
    HttpAnswer LoginLog(const Json::Value &body);
    // The version server's check, patch and signature (VersionServer.h).
    RawAnswer VersionCheck(const std::string &body, const std::string &serverAddress);
    PatchAnswer Patch(const std::string &query, const std::string &range);
    RawAnswer PatchSignature();
    // The data server (UserDataServer.h).
    RawAnswer UserDataUpload(const std::string &contentType, const std::string &body);
    RawAnswer UserDataDownload(const std::string &query);
    RawAnswer UserMyInfo(bool bSet, const std::string &query);

    // Wakes every long poll; later polls answer at once.
    void Shutdown() { m_events.Shutdown(); }

    // Long polls waiting for an event now.
    int WaitingPolls() { return m_events.Waiting(); }

    // For tests: holds handlers at the start of their long work (StateLock::Gate).
    void SetWorkGate(StateLock::Gate gate) { m_state.SetGate(std::move(gate)); }

private:
    // False when the client table is full of clients that still matter.
    // Needs no state lock.
    bool TouchClient(const std::string &clientId);
    // Ends the logins of clients gone silent (Login event 300, which a client
    // that was only cut off for a while answers by logging in again). With
    // the state lock held.
    void EndSilentLogins();

    StateLock m_state; // guards everything below but m_events and the logins' own lookups
    // Admin commands run one at a time (JobProgress reports the one running);
    // taken before m_state.
    std::mutex m_adminMutex;
    SimStorage m_storage;
    AccountStore m_accounts;
    LineStore m_lines;
    EnvStore m_env;
    TemplateStore m_templates;
    SessionTable m_sessions;
    EventHub m_events;
    LoginLogStore m_loginLog;
    VersionServerStore m_versionServer;
    AddressBookStore m_addressBooks;
    UserDataServerStore m_userData;
    JobProgress m_progress;
    SimContext m_ctx;
    MethodTable m_methods;
    const std::chrono::milliseconds m_loginIdleBound;
    bool m_bSeeded = false;
    // Last: it stops (and joins) before the state it works on goes.
    std::jthread m_deliveryTicker;
};

} // namespace hvsim
