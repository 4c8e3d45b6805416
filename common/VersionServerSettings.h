// The version server the program talks to: its built-in host (a setting with
// this default, defined here and nowhere else) and the addresses formatted
// from host and port. The command line may name another server
// ("[VerSrvIpPort=host:port]"); that is how the launcher points the program at
// its own server.
#pragma once

#include <string>
#include <string_view>

class CDailyLog;
class CRegistry;

inline constexpr std::string_view kDefaultVersionServerHost = "update.hvnuribell.co.kr";
inline constexpr int kDefaultVersionServerPort = 80;
// Under the service settings key (service/ServiceSettings.h), for a test
// service or a moved server.
inline constexpr std::string_view kVersionServerHostValueName = "VersionServerHost";

// Letters, digits, '.' and '-', 1 to 253 characters, not starting or ending
// with '.' or '-': a host name or an IPv4 address, nothing that could change
// the meaning of an address built around it.
bool IsWellFormedHostName(std::string_view host);

// The built-in host, or a well-formed one from the registry (a malformed one
// is ignored with a WARN line).
std::string LoadVersionServerHost(const CRegistry &registry, CDailyLog &log);

// Host and port of the version server and the addresses built from them.
// The login-log address is written without a port while the port is 80; with
// any other port it carries it, so that the login log reaches the server the
// command line named (without the port it went to port 80 of that host, where
// no such server need listen).
class CServerAddresses {
public:
    explicit CServerAddresses(std::string host = std::string(kDefaultVersionServerHost),
                              int port = kDefaultVersionServerPort);

    void SetServer(std::string host, int port);

    const std::string &Host() const { return m_strHost; }
    int Port() const { return m_nPort; }

    const std::string &UrlLoginLog() const { return m_strUrlLoginLog; }
    const std::string &UrlSetUserMyInfo() const { return m_strUrlSetUserMyInfo; }
    const std::string &UrlGetUserMyInfo() const { return m_strUrlGetUserMyInfo; }
    const std::string &UrlEmoticon() const { return m_strUrlEmoticon; }
    const std::string &UrlHelpMain() const { return m_strUrlHelpMain; }
    const std::string &UrlHelpLogin() const { return m_strUrlHelpLogin; }

private:
    void Format();

    std::string m_strHost;
    int m_nPort;
    std::string m_strUrlLoginLog;
    std::string m_strUrlSetUserMyInfo;
    std::string m_strUrlGetUserMyInfo;
    std::string m_strUrlEmoticon;
    std::string m_strUrlHelpMain;
    std::string m_strUrlHelpLogin;
};
