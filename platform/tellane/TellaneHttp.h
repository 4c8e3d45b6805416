// HTTP exchanges with the simulator, with the client id header and a cap on
// the reply's size. The exchanges run in the HTTP module, opened by the first
// one (TellaneHttpModule.h); a program that links the module finds it
// already loaded.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

class ITellaneHttpExchange;

// A reply larger than this is not read to the end; no answer of the service
// comes near it (a recording travels inside one).
inline constexpr std::size_t kTellaneMaxReplyBytes = 64u << 20;

struct TellaneHttpTarget {
    std::string host;
    int port = 0;
    std::string clientId;
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{5000};
    // A longer reply is cut off while it arrives, never held whole.
    std::size_t maxReplyBytes = kTellaneMaxReplyBytes;
};

struct TellaneHttpOutcome {
    // False when no HTTP answer came: refused, reset, timed out, aborted.
    bool answered = false;
    // True when the answer was cut off at the target's cap (answered is then
    // true and body empty).
    bool tooLarge = false;
    int status = 0;
    std::string body;
    // What went wrong, for the log.
    std::string error;
};

// One connection per exchange (no keep-alive). One thread exchanges at a
// time; Abort may come from another thread. Without the module, every
// exchange reports no answer.
class CTellaneHttpClient {
public:
    explicit CTellaneHttpClient(const TellaneHttpTarget &target);
    ~CTellaneHttpClient();

    CTellaneHttpClient(const CTellaneHttpClient &) = delete;
    CTellaneHttpClient &operator=(const CTellaneHttpClient &) = delete;

    // method "GET" or "POST"; a POST body goes as application/json.
    TellaneHttpOutcome Exchange(const std::string &method, const std::string &path, const std::string &body);
    // Ends an exchange in progress at once (it then reports no answer).
    void Abort();

private:
    TellaneHttpTarget m_target;
    // Guards the making of the exchange against an Abort from elsewhere.
    std::mutex m_mutex;
    std::unique_ptr<ITellaneHttpExchange> m_exchange;
    bool m_bOpening = false;
    bool m_bAbortWhileOpening = false;
};
