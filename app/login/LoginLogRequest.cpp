/*
 * Builds the two things a login-log request needs, the JSON body and the URL, as plain strings
 * without sending anything. The body sent and the body written to the log share one layout
 * function, so they differ only in the two values that are masked. The URL is put together from
 * checked parts, and an empty string means the address was refused.
 */
#include "LoginLogRequest.h"

#include "Registry.h"
#include "daily_log.h"
#include "json_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// The version server reads the body as this exact text, the space before
// the last colon included; a JSON writer would choose its own layout.
std::string BodyText(const LoginLogRequest &r, std::string_view userID, std::string_view authKey)
{
    // The eight arguments must keep the order of the placeholders. Texts go through JsonEscape, so
    // a quote or backslash in a value cannot break the layout.
    return StringFormat("{\"progId\": \"%s\", \"userId\": \"%s\", \"userPhones\": \"%s\", \"cliVer\": \"%s\", "
                        "\"relogin\": %d, \"openApiAuthKey\": \"%s\", \"isNotiTest\": %d, \"loginNotiReq\" : %d}",
                        JsonEscape(kLoginLogProgramId).c_str(), JsonEscape(userID).c_str(),
                        JsonEscape(r.strUserPhones).c_str(), JsonEscape(r.strClientVersion).c_str(), r.bRelogin ? 1 : 0,
                        JsonEscape(authKey).c_str(), r.nIsNotiTest, r.nLoginNotiReq);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsHostName(std::string_view host)
{
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-')
        return false;
    // A colon is not allowed here, so an IPv6 address without brackets is refused.
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

bool IsBracketedIpv6(std::string_view host)
{
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    host = host.substr(1, host.size() - 2);
    // Checks the characters only, not whether they form a valid address; "[::1]" passes.
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
}

bool IsPort(std::string_view port)
{
    // The limit of five digits keeps the value well within int. "0" and "65536" pass this test and
    // fail the range check below.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int value = 0;
    std::from_chars(port.data(), port.data() + port.size(), value);
    return value >= 1 && value <= 65535;
}

} // namespace

std::string MakeUserPhoneList(const std::vector<std::string> &numbers)
{
    std::string list;
    // Each number is followed by a semicolon, the last one too: "01" and "02" give "01;02;". No
    // numbers give an empty text.
    for (const std::string &n : numbers)
        list += n + ";";
    return list;
}

std::string MakeLoginLogJson(const LoginLogRequest &request)
{
    return BodyText(request, request.strUserID, request.strAuthKey);
}

std::string MakeLoginLogJsonForLog(const LoginLogRequest &request)
{
    return BodyText(request, LogMask(request.strUserID), LogLength(request.strAuthKey));
}

std::string MakeLoginLogUrl(std::string_view address)
{
    while (!address.empty() && std::isspace(static_cast<unsigned char>(address.front())))
        address.remove_prefix(1);
    while (!address.empty() && std::isspace(static_cast<unsigned char>(address.back())))
        address.remove_suffix(1);

    // An address without a scheme is taken as http. The scheme is matched in any letter case and
    // written back in lower case.
    std::string scheme = "http";
    if (StartsWithIgnoringCase(address, "https://")) {
        scheme = "https";
        address.remove_prefix(8);
    } else if (StartsWithIgnoringCase(address, "http://")) {
        address.remove_prefix(7);
    } else if (address.find("://") != std::string_view::npos) {
        return {};
    }
    // One closing slash is tolerated. It has to go before the next check, which refuses any slash
    // that is left, and with it any path.
    if (!address.empty() && address.back() == '/')
        address.remove_suffix(1);
    if (address.find_first_of("/?#@\\") != std::string_view::npos)
        return {};

    // host, host:port, [v6], [v6]:port
    std::string_view host = address;
    std::string_view port;
    const size_t close = address.rfind(']');
    const size_t colon = address.rfind(':');
    // A colon starts a port only when it comes after the closing bracket. In "[::1]" the last
    // colon is inside, so all of it is the host; "[::1]:80" splits into "[::1]" and "80". A colon
    // with nothing behind it fails IsPort.
    if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
        host = address.substr(0, colon);
        port = address.substr(colon + 1);
        if (!IsPort(port))
            return {};
    }
    if (!IsHostName(host) && !IsBracketedIpv6(host))
        return {};

    std::string url = scheme + "://" + std::string(host);
    // The port is added as typed; without one, the scheme's default applies.
    if (!port.empty())
        url += ":" + std::string(port);
    return url + std::string(kLoginLogPath);
}
