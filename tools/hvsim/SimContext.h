// What method and admin handlers work on. Handlers run one at a time under
// the simulator's state lock, so they use the stores and sessions freely.
#pragma once

#include "Accounts.h"
#include "AddressBooks.h"
#include "Environment.h"
#include "EventHub.h"
#include "JobProgress.h"
#include "Lines.h"
#include "LoginLog.h"
#include "Sessions.h"
#include "SimStorage.h"
#include "Templates.h"
#include "UserDataServer.h"
#include "VersionServer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace hvsim {

struct SimContext {
    SimStorage &storage;
    AccountStore &accounts;
    LineStore &lines;
    EnvStore &env;
    TemplateStore &templates;
    SessionTable &sessions;
    EventHub &events;
    LoginLogStore &loginLog;
    VersionServerStore &versionServer;
    std::string modulePath; // what GetModulePath answers
    AddressBookStore &addressBooks;
    // Milliseconds of the clock the service's timers run on (the forced end
    // of calls); the wall clock, so a restarted simulator keeps end times.
    std::function<int64_t()> nowMs;
    // The data server's files and my-info options.
    UserDataServerStore &userData;
    // How far the running admin command is (a long one counts its steps).
    JobProgress &progress;

    // The account the client is logged in as, if any.
    std::optional<std::string> SessionAccount(const std::string &clientId) const
    {
        return sessions.AccountOf(clientId);
    }
};

} // namespace hvsim
