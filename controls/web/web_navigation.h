// Which addresses a web window may show: the program's own pages (our
// scheme) and pages of the configured server host, nothing else.
#pragma once

#include <string>

// The scheme and host under which the program's own pages are served.
inline constexpr const char *kWebScheme = "hvres";
inline constexpr const char *kWebOwnPrefix = "hvres://app/";

enum class WebOrigin { Own, ConfiguredHost, Other };

// serverHost is "host" or "host:port" (no scheme), as configured.
WebOrigin ClassifyWebUrl(const std::string &url, const std::string &serverHost);

bool IsWebNavigationAllowed(const std::string &url, const std::string &serverHost);

// The address of one of our pages, e.g. OwnPageUrl("cid/697.html").
std::string OwnPageUrl(const std::string &relativePath);

// The relative path of an own-page address under the html folder, empty
// when the address is not ours or would leave the folder.
std::string OwnPagePath(const std::string &url);

// The content type served for a file name of our pages.
std::string WebMimeType(const std::string &path);
