// What method and admin handlers work on. Handlers run one at a time under
// the simulator's state lock, so they use the stores and sessions freely;
// their long work on values of their own runs with it let go
// (StateLock::Released, ReadUnlocked).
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
#include "StateLock.h"
#include "Templates.h"
#include "UserDataServer.h"
#include "VersionServer.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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
    // Held while a handler runs.
    StateLock &state;

    // The account the client is logged in as, if any.
    std::optional<std::string> SessionAccount(const std::string &clientId) const
    {
        return sessions.AccountOf(clientId);
    }

    // Runs work with the state lock let go (StateLock::Released). Never
    // inside a transaction of the writing connection: another request's
    // statements would become part of it.
    template <class Work> std::invoke_result_t<Work> Unlocked(std::string_view step, Work &&work)
    {
        if (!storage.Db().isAutoCommit())
            throw std::logic_error("the state lock would be let go inside a transaction");
        return state.Released(step, std::forward<Work>(work));
    }
};

// Reads through a snapshot of the state as it is now, with the state lock let
// go while `read` runs on the snapshot's connection: a whole book, a history
// or a recording is read and encoded while the service answers others.
// `read` touches nothing but that connection and its own values.
template <class Read> auto ReadUnlocked(SimContext &ctx, std::string_view step, Read &&read)
{
    SimSnapshot snapshot = ctx.storage.Snapshot();
    if (!snapshot.Separate())
        return read(snapshot.Db());
    return ctx.Unlocked(step, [&] { return read(snapshot.Db()); });
}

} // namespace hvsim
