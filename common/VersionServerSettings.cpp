/*
 * Chooses the version server's host and builds the web addresses that depend on it.
 * LoadVersionServerHost returns the registry's host if it is well formed and the default
 * otherwise; CServerAddresses keeps a host and port with the finished address strings, and
 * rebuilds them all whenever the server is set.
 */
#include "VersionServerSettings.h"

#include "Registry.h"
#include "ServiceSettings.h"
#include "daily_log.h"

#include <algorithm>
#include <cctype>

bool IsWellFormedHostName(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    // Neither ':' nor '/' is allowed, so a setting such as "host:8080" or "host/path" is refused
    // and cannot shift the port or path of an address built from it.
    const auto allowed = [](unsigned char c) { return std::isalnum(c) != 0 || c == '.' || c == '-'; };
    if (!std::all_of(host.begin(), host.end(), allowed))
        return false;
    // front and back need a non-empty string, which the first check ensures.
    const char first = host.front();
    const char last = host.back();
    return first != '.' && first != '-' && last != '.' && last != '-';
}

std::string LoadVersionServerHost(const CRegistry &registry, CDailyLog &log)
{
    std::string host;
    if (registry.GetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath, kVersionServerHostValueName,
                           host)) {
        if (IsWellFormedHostName(host))
            return host;
        log.WriteF("LoadVersionServerHost() WARN. 버전서버 호스트 설정이 올바르지 않아 기본값 사용. length=%zu",
                   host.size());
    }
    return std::string(kDefaultVersionServerHost);
}

CServerAddresses::CServerAddresses(std::string host, int port) : m_strHost(std::move(host)), m_nPort(port)
{
    Format();
}

void CServerAddresses::SetServer(std::string host, int port)
{
    m_strHost = std::move(host);
    m_nPort = port;
    // Must follow both assignments, because Format reads the members; without it the addresses
    // would still name the previous server.
    Format();
}

void CServerAddresses::Format()
{
    const std::string hostOnly = "http://" + m_strHost;
    const std::string hostPort = hostOnly + ":" + std::to_string(m_nPort);
    // Only this address drops the port, and only when it equals the default; the others below name
    // the port in every case.
    m_strUrlLoginLog = (m_nPort == kDefaultVersionServerPort ? hostOnly : hostPort) + "/rUvoDer/loginLog/loginLog.jsp";
    m_strUrlSetUserMyInfo = hostPort + "/skylineweb/UserDataServer/setUserMyInfo.jsp";
    m_strUrlGetUserMyInfo = hostPort + "/skylineweb/UserDataServer/getUserMyInfo.jsp";
    m_strUrlEmoticon = hostPort + "/emoticon/emoticon1_1.html";
    m_strUrlHelpMain = hostPort + "/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Main/index.jsp";
    m_strUrlHelpLogin = hostPort + "/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Login/index.html";
}
