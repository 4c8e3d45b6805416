// Logins held by clients: at most one account per client id and one client
// per account. Kept in memory only: a restarted service has no sessions.
// Also the session events (Login, Connect, ChangePasswd) every area raises.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

class EventHub;
struct SimContext;

class SessionTable {
public:
    std::optional<std::string> AccountOf(const std::string &clientId) const;
    std::optional<std::string> ClientOf(const std::string &account) const;
    bool HasSession(const std::string &clientId) const { return m_accountByClient.count(clientId) != 0; }

    // The client must hold no session and the account no client.
    void Open(const std::string &clientId, const std::string &account);
    void Close(const std::string &clientId);

    // A login that was refused because another client holds the account,
    // remembered so that this client's LoginKickOut knows whom to push out.
    void SetPendingKickOut(const std::string &clientId, const std::string &account);
    std::optional<std::string> TakePendingKickOut(const std::string &clientId);
    void ClearPendingKickOut(const std::string &clientId) { m_pendingKickOut.erase(clientId); }

    // (client, account) pairs.
    std::vector<std::pair<std::string, std::string>> All() const;
    void Clear();

private:
    std::map<std::string, std::string> m_accountByClient;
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
