// One POST of the login log over libcurl, on the calling thread (a worker).
// http:// as the version server speaks it; https:// verifies the server's
// certificate and name. No redirects are followed; the reply is read in full
// up to a bound. No wx here.
#pragma once

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

struct LoginLogHttpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    size_t maxReplyBytes = 256 * 1024;
    // A bundle of trusted certificates in place of the system's (tests); ""
    // for the system's.
    std::string caInfoPath;
};

struct LoginLogHttpResult {
    bool bReceived = false; // a whole HTTP reply arrived
    long nStatusCode = 0;
    std::string strReply;
    std::string strError; // why nothing usable arrived
};

// Stops early (not received) once stop is requested.
LoginLogHttpResult PostLoginLog(const std::string &url, const std::string &body, const LoginLogHttpOptions &options,
                                std::stop_token stop);
