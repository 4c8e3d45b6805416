// Addresses of the operator's pages that the web windows open on the
// server host: the user guide and the postal-code search. Every value put
// into a query is URL-encoded.
#pragma once

#include <string>

// "host" for port 80, else "host:port": what the windows allow to load.
std::string ServerAuthority(const std::string &host, int port);

std::string HelpPageUrl(const std::string &authority, const std::string &menu1, const std::string &menu2,
                        const std::string &menu3);
std::string PostalSearchUrl(const std::string &authority);
