/*
 * Decides which addresses count as the program's own or the server's, and maps own addresses to
 * relative paths and content types. ClassifyWebUrl tries the own prefix first and accepts it only
 * if OwnPagePath finds a usable path; other addresses are judged by comparing their authority with
 * the configured host. IsWebNavigationAllowed builds on that result.
 */
#include "web_navigation.h"

#include "skin_path.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s)
{
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool StartsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The authority ("host[:port]") of an http(s) address, lower-cased; empty
// when the address is not http(s) or carries user information.
std::string HttpAuthority(const std::string &url)
{
    const std::string lower = Lower(url);
    size_t start;
    if (StartsWith(lower, "http://"))
        start = 7;
    else if (StartsWith(lower, "https://"))
        start = 8;
    else
        return {};
    const size_t end = lower.find_first_of("/?#", start);
    std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos || authority.find('\\') != std::string::npos)
        return {};
    return authority;
}

std::string StripDefaultPort(const std::string &url, std::string authority)
{
    const std::string lower = Lower(url);
    const std::string def = StartsWith(lower, "https://") ? ":443" : ":80";
    // The colon is part of the suffix, so "host:80" over http becomes "host" but "host:8080" stays
    // whole. Over https only ":443" is dropped.
    if (authority.size() > def.size() && authority.compare(authority.size() - def.size(), def.size(), def) == 0)
        authority.resize(authority.size() - def.size());
    return authority;
}

} // namespace

WebOrigin ClassifyWebUrl(const std::string &url, const std::string &serverHost)
{
    if (StartsWith(url, kWebOwnPrefix))
        return OwnPagePath(url).empty() ? WebOrigin::Other : WebOrigin::Own;
    const std::string authority = HttpAuthority(url);
    if (authority.empty() || serverHost.empty())
        return WebOrigin::Other;
    const std::string configured = Lower(serverHost);
    if (StripDefaultPort(url, authority) == configured || authority == configured)
        return WebOrigin::ConfiguredHost;
    return WebOrigin::Other;
}

bool IsWebNavigationAllowed(const std::string &url, const std::string &serverHost)
{
    // ClassifyWebUrl still calls about:blank Other, so a blank page may be shown but
    // ParseBridgeMessage takes nothing from that origin.
    return url == "about:blank" || ClassifyWebUrl(url, serverHost) != WebOrigin::Other;
}

std::string OwnPageUrl(const std::string &relativePath)
{
    return kWebOwnPrefix + relativePath;
}

std::string OwnPagePath(const std::string &url)
{
    if (!StartsWith(url, kWebOwnPrefix))
        return {};
    std::string path = url.substr(std::string(kWebOwnPrefix).size());
    if (const size_t cut = path.find_first_of("?#"); cut != std::string::npos)
        path.resize(cut);
    // Nothing here decodes escapes, so any % in the path is refused; "%2e%2e" could otherwise hide
    // a "..".
    if (path.find('%') != std::string::npos || !IsPlainResourceName(path))
        return {};
    return path;
}

std::string WebMimeType(const std::string &path)
{
    static const struct {
        const char *ext;
        const char *mime;
    } kTypes[] = {{".html", "text/html"},  {".js", "text/javascript"}, {".css", "text/css"},
                  {".png", "image/png"},   {".gif", "image/gif"},      {".jpg", "image/jpeg"},
                  {".jpeg", "image/jpeg"}, {".bmp", "image/bmp"},      {".svg", "image/svg+xml"},
                  {".mp3", "audio/mpeg"},  {".json", "application/json"}, {".ttf", "font/ttf"}};
    const std::string lower = Lower(path);
    for (const auto &t : kTypes) {
        const std::string ext = t.ext;
        // A name must be longer than the extension, so a bare ".png" gets the fallback type.
        if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
            return t.mime;
    }
    return "application/octet-stream";
}
