/*
 * Keeps who is logged in, in a database table and in maps that mirror it, and pushes the events
 * that report a change. Lookups read only the maps. Open and Close write the database first and
 * then the maps, so a failed write leaves the maps as they were. m_accountByClient and
 * m_clientByAccount must change together; m_heardAt follows them, while m_pendingKickOut lives in
 * memory only. The mutex is not recursive, so a method must not call another locking method while
 * holding it.
 */
#include "Sessions.h"

#include "EventHub.h"
#include "SimContext.h"

namespace hvsim {

void SessionTable::CreateTables()
{
    // No reference to accounts: re-seeding the demo account (delete, then
    // insert) keeps its login, as a restarted service would.
    m_db.execDML("CREATE TABLE IF NOT EXISTS sessions ("
                 " client_id TEXT PRIMARY KEY NOT NULL,"
                 " account TEXT NOT NULL UNIQUE)");
}

void SessionTable::Load()
{
    m_db.execDML("DELETE FROM sessions WHERE account NOT IN (SELECT identifier FROM accounts)");
    const std::lock_guard lock(m_mutex);
    m_accountByClient.clear();
    m_clientByAccount.clear();
    m_heardAt.clear();
    // The stored rows hold no time, so one common starting time gives these clients a full period
    // of silence before SilentSince can name them.
    const auto now = Clock::now();
    CppSQLite3Query q = m_db.execQuery("SELECT client_id, account FROM sessions");
    for (; !q.eof(); q.nextRow()) {
        const std::string client = q.getStringField(0);
        const std::string account = q.getStringField(1);
        m_accountByClient[client] = account;
        m_clientByAccount[account] = client;
        m_heardAt[client] = now;
    }
}

std::optional<std::string> SessionTable::AccountOf(const std::string &clientId) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_accountByClient.find(clientId);
    return it == m_accountByClient.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> SessionTable::ClientOf(const std::string &account) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_clientByAccount.find(account);
    return it == m_clientByAccount.end() ? std::nullopt : std::optional(it->second);
}

void SessionTable::Open(const std::string &clientId, const std::string &account)
{
    // The table's keys refuse a client or account that already has a login; CppSQLite3 throws
    // then, before the maps are touched.
    CppSQLite3Statement st = m_db.compileStatement("INSERT INTO sessions (client_id, account) VALUES (?, ?)");
    st.bind(1, clientId);
    st.bind(2, account);
    st.execDML();
    const std::lock_guard lock(m_mutex);
    m_heardAt[clientId] = Clock::now();
    m_accountByClient[clientId] = account;
    m_clientByAccount[account] = clientId;
    m_pendingKickOut.erase(clientId);
}

void SessionTable::Close(const std::string &clientId)
{
    // HasSession takes and releases the mutex itself, which is why the lock is taken only further
    // down and the client is looked up again under it.
    if (!HasSession(clientId))
        return;
    CppSQLite3Statement st = m_db.compileStatement("DELETE FROM sessions WHERE client_id = ?");
    st.bind(1, clientId);
    st.execDML();
    const std::lock_guard lock(m_mutex);
    const auto it = m_accountByClient.find(clientId);
    if (it == m_accountByClient.end())
        return;
    // The account in it->second leads to the reverse entry, so that one is erased while the
    // iterator is still valid.
    m_clientByAccount.erase(it->second);
    m_accountByClient.erase(it);
    m_heardAt.erase(clientId);
}

bool SessionTable::HasSession(const std::string &clientId) const
{
    const std::lock_guard lock(m_mutex);
    return m_accountByClient.count(clientId) != 0;
}

void SessionTable::Heard(const std::string &clientId)
{
    const std::lock_guard lock(m_mutex);
    // Without this check a client that has logged out would get an entry back in m_heardAt, and
    // SilentSince would list it as silent.
    if (m_accountByClient.count(clientId) != 0)
        m_heardAt[clientId] = Clock::now();
}

std::vector<std::string> SessionTable::SilentSince(Clock::time_point before,
                                                   const std::function<bool(const std::string &)> &busy) const
{
    std::vector<std::string> silent;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &[client, heard] : m_heardAt) {
            // A client heard exactly at before does not count as silent.
            if (heard < before)
                silent.push_back(client);
        }
    }
    // `busy` asks the event queues, whose lock is taken before this table's.
    std::erase_if(silent, busy);
    return silent;
}

void SessionTable::SetPendingKickOut(const std::string &clientId, const std::string &account)
{
    const std::lock_guard lock(m_mutex);
    // A later refusal overwrites the earlier one, so only the account asked for last can be pushed
    // out.
    m_pendingKickOut[clientId] = account;
}

void SessionTable::ClearPendingKickOut(const std::string &clientId)
{
    const std::lock_guard lock(m_mutex);
    m_pendingKickOut.erase(clientId);
}

std::optional<std::string> SessionTable::TakePendingKickOut(const std::string &clientId)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_pendingKickOut.find(clientId);
    if (it == m_pendingKickOut.end())
        return std::nullopt;
    // Copied out before the erase, which destroys the entry. A second call finds nothing, so one
    // refused login allows one kick-out.
    std::string account = it->second;
    m_pendingKickOut.erase(it);
    return account;
}

std::vector<std::pair<std::string, std::string>> SessionTable::All() const
{
    const std::lock_guard lock(m_mutex);
    return {m_accountByClient.begin(), m_accountByClient.end()};
}

void SessionTable::Clear()
{
    m_db.execDML("DELETE FROM sessions");
    const std::lock_guard lock(m_mutex);
    m_heardAt.clear();
    m_accountByClient.clear();
    m_clientByAccount.clear();
    m_pendingKickOut.clear();
}

namespace {
Json::Value OneArg(Json::Value value)
{
    Json::Value args(Json::arrayValue);
    args.append(std::move(value));
    return args;
}
} // namespace

void RaiseLogin(EventHub &events, const std::string &clientId, int value)
{
    events.Push(clientId, kEventLogin, kDispidLogin, OneArg(value));
}

void RaiseConnect(EventHub &events, const std::string &clientId, int linkState)
{
    events.Push(clientId, kEventConnect, kDispidConnect, OneArg(linkState));
}

void RaiseChangePasswd(EventHub &events, const std::string &clientId, const std::string &password)
{
    events.Push(clientId, kEventChangePasswd, kDispidChangePasswd, OneArg(password));
}

std::optional<std::string> EndAccountSession(SimContext &ctx, const std::string &account, int loginEvent)
{
    // The client id is taken first because Close erases the mapping that leads to it. The event
    // goes out after Close and is addressed by client id, so it needs no session.
    std::optional<std::string> client = ctx.sessions.ClientOf(account);
    if (!client)
        return std::nullopt;
    ctx.sessions.Close(*client);
    RaiseLogin(ctx.events, *client, loginEvent);
    return client;
}

} // namespace hvsim
