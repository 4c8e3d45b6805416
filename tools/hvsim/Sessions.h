// Logins held by clients: at most one account per client id and one client
// per account. Kept in the simulator's database as well, so a restarted
// simulator still knows the logins its clients hold. Also the session events
// (Login, Connect, ChangePasswd) every area raises.
//
// Logins open and close under the simulator's state lock (they write the
// database); the table's own lock lets the event poll look up a login and
// note that its client is alive without waiting for that lock.
#pragma once

#include "CppSQLite3.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

class EventHub;
struct SimContext;

class SessionTable {
public:
    using Clock = std::chrono::steady_clock;

    explicit SessionTable(CppSQLite3DB &db) : m_db(db) {}
    void CreateTables();
    // Takes up the logins an earlier run kept (those of accounts that still
    // exist), each as heard from now.
    void Load();

    std::optional<std::string> AccountOf(const std::string &clientId) const;
    std::optional<std::string> ClientOf(const std::string &account) const;
    bool HasSession(const std::string &clientId) const;

    // The client must hold no session and the account no client.
    void Open(const std::string &clientId, const std::string &account);
    void Close(const std::string &clientId);
    // The client showed it is alive (a call or an event poll).
    void Heard(const std::string &clientId);
    // Logged-in clients not heard from since `before` and not `busy` now
    // (asked without this table's lock held).
    std::vector<std::string> SilentSince(Clock::time_point before,
                                         const std::function<bool(const std::string &)> &busy) const;

    // A login that was refused because another client holds the account,
    // remembered so that this client's LoginKickOut knows whom to push out.
    void SetPendingKickOut(const std::string &clientId, const std::string &account);
    std::optional<std::string> TakePendingKickOut(const std::string &clientId);
    void ClearPendingKickOut(const std::string &clientId);

    // (client, account) pairs.
    std::vector<std::pair<std::string, std::string>> All() const;
    void Clear();

private:
    CppSQLite3DB &m_db;
    mutable std::mutex m_mutex; // guards the maps
    std::map<std::string, std::string> m_accountByClient;
    std::map<std::string, Clock::time_point> m_heardAt;
    std::map<std::string, std::string> m_clientByAccount;
    std::map<std::string, std::string> m_pendingKickOut;
};

inline constexpr const char *kEventLogin = "Login";
inline constexpr int kDispidLogin = 5;
inline constexpr const char *kEventConnect = "Connect";
inline constexpr int kDispidConnect = 1;
inline constexpr const char *kEventChangePasswd = "ChangePasswd";
inline constexpr int kDispidChangePasswd = 16;

void RaiseLogin(EventHub &events, const std::string &clientId, int value);
void RaiseConnect(EventHub &events, const std::string &clientId, int linkState);
void RaiseChangePasswd(EventHub &events, const std::string &clientId, const std::string &password);

// Ends the account's session, if it has one, and tells its client with a
// Login event of `loginEvent`. Returns the client whose session ended.
std::optional<std::string> EndAccountSession(SimContext &ctx, const std::string &account, int loginEvent);

} // namespace hvsim
