// HTTP for the launcher over libcurl: the version check's POST, the small
// GET of a patch signature, and the patch GET with Range, streamed to a sink
// and stoppable from another thread. Plain http as designed; https addresses
// are accepted and then certificates are verified. Only http and https are
// ever followed; no redirects.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "CurlGlobal.h"
#include "LauncherSettings.h"

struct HttpReply {
    bool bTransferred = false; // a status line was received
    long nStatus = 0;          // HTTP status, 0 when none
    std::string body;          // capped (see the callers)
    std::string error;         // transport error text, for the log
};

struct HttpStreamResult {
    bool bTransferred = false;
    long nStatus = 0;
    // Content-Length of the response (-1 when the server sent none).
    long long nContentLength = -1;
    bool bStopped = false; // the stop flag ended the transfer
    std::string error;
};

class CVersionServerClient {
public:
    // The longest version reply read; more is an error (the reply is small).
    static constexpr size_t kMaxReplyBytes = 64 * 1024;
    // The longest signature file read.
    static constexpr size_t kMaxSignatureBytes = 1024;

    explicit CVersionServerClient(std::chrono::seconds connectTimeout = std::chrono::seconds(10),
                                  std::chrono::seconds requestTimeout = std::chrono::seconds(30));

    // POST body (no content type header, as designed) to url. `abort`, when
    // given, is polled during the request (at least every second).
    HttpReply PostVersionCheck(const std::string &url, const std::string &body,
                               const std::atomic<bool> *abort = nullptr) const;
    // GET of a small file (the detached signature), at most maxBytes.
    HttpReply GetSmall(const std::string &url, size_t maxBytes, const std::atomic<bool> *abort = nullptr) const;

    // Called with each block received; return false to stop.
    using BlockSink = std::function<bool(const char *data, size_t size)>;
    // Called once the status and headers are known, before any block; return
    // false to take no body (an error page is never written to the file).
    using HeaderCheck = std::function<bool(long status, long long contentLength)>;
    // GET with "Range: bytes=<from>-" when from > 0 and "Pragma: no-cache".
    // `stop` is polled during the transfer (at least every second), so a
    // stalled read ends soon after it is set.
    HttpStreamResult GetStream(const std::string &url, std::uint64_t from, const HeaderCheck &headerCheck,
                               const BlockSink &sink, const std::atomic<bool> &stop) const;

    // Only "http://" and "https://" addresses are requested.
    static bool IsRequestableUrl(std::string_view url);

private:
    // libcurl's process-wide set-up, made where the client is made (the
    // window's thread) before any worker uses it.
    CCurlGlobal m_curlGlobal;
    long m_connectTimeoutS;
    long m_requestTimeoutS;
};
