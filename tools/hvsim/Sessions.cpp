#include "Sessions.h"

#include "EventHub.h"
#include "SimContext.h"

namespace hvsim {

std::optional<std::string> SessionTable::AccountOf(const std::string &clientId) const
{
    const auto it = m_accountByClient.find(clientId);
    return it == m_accountByClient.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> SessionTable::ClientOf(const std::string &account) const
{
    const auto it = m_clientByAccount.find(account);
    return it == m_clientByAccount.end() ? std::nullopt : std::optional(it->second);
}

void SessionTable::Open(const std::string &clientId, const std::string &account)
{
    m_accountByClient[clientId] = account;
    m_clientByAccount[account] = clientId;
    m_pendingKickOut.erase(clientId);
}

void SessionTable::Close(const std::string &clientId)
{
    const auto it = m_accountByClient.find(clientId);
    if (it == m_accountByClient.end())
        return;
    m_clientByAccount.erase(it->second);
    m_accountByClient.erase(it);
}

void SessionTable::SetPendingKickOut(const std::string &clientId, const std::string &account)
{
    m_pendingKickOut[clientId] = account;
}

std::optional<std::string> SessionTable::TakePendingKickOut(const std::string &clientId)
{
    const auto it = m_pendingKickOut.find(clientId);
    if (it == m_pendingKickOut.end())
        return std::nullopt;
    std::string account = it->second;
    m_pendingKickOut.erase(it);
    return account;
}

std::vector<std::pair<std::string, std::string>> SessionTable::All() const
{
    return {m_accountByClient.begin(), m_accountByClient.end()};
}

void SessionTable::Clear()
{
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
    std::optional<std::string> client = ctx.sessions.ClientOf(account);
    if (!client)
        return std::nullopt;
    ctx.sessions.Close(*client);
    RaiseLogin(ctx.events, *client, loginEvent);
    return client;
}

} // namespace hvsim
