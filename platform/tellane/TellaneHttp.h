// HTTP exchanges with the simulator, with the client id header and a cap on
// the reply's size. The simulator listens on the loopback and speaks plain
// HTTP/1.1 (TellaneWire.h), so the exchange is written here on a socket of
// its own: a start loads no HTTP or TLS library for the control's first
// call, which comes before the login window.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

// A reply larger than this is not read to the end; no answer of the service
// but those of the bulk calls (tellane_wire::kMaxBulkReplyBytes) comes near
// it.
inline constexpr std::size_t kTellaneMaxReplyBytes = 64u << 20;
// The status line and headers of a reply; the simulator's are a few lines.
inline constexpr std::size_t kTellaneMaxReplyHeadBytes = 8192;

struct TellaneHttpTarget {
    std::string host;
    int port = 0;
    std::string clientId;
    std::chrono::milliseconds connectTimeout{3000};
    // The longest wait for the peer to take or send more (not the whole
    // exchange's time, which a large reply may take longer).
    std::chrono::milliseconds readTimeout{5000};
    // A longer reply is cut off while it arrives, never held whole.
    std::size_t maxReplyBytes = kTellaneMaxReplyBytes;
    // Called on the exchanging thread about every kTellaneWaitHookInterval
    // while the exchange waits for the peer (to connect, to take the
    // request, to send more); empty: nothing is called.
    std::function<void()> onWait;
};

inline constexpr std::chrono::milliseconds kTellaneWaitHookInterval{100};

struct TellaneHttpOutcome {
    // False when no HTTP answer came: refused, reset, timed out, aborted,
    // or bytes that are not an HTTP reply.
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
// time; Abort may come from another thread.
class CTellaneHttpClient {
public:
    explicit CTellaneHttpClient(const TellaneHttpTarget &target);
    ~CTellaneHttpClient();

    CTellaneHttpClient(const CTellaneHttpClient &) = delete;
    CTellaneHttpClient &operator=(const CTellaneHttpClient &) = delete;

    // method "GET" or "POST"; a POST body goes as application/json.
    TellaneHttpOutcome Exchange(const std::string &method, const std::string &path, const std::string &body);
    // A POST whose body of nBodyBytes is sent as writeBody writes it, a
    // piece at a time (a backup document is far too long to copy). A body
    // that does not come to the length announced, or a writer that fails,
    // ends the exchange without an answer.
    using BodySend = std::function<bool(std::string_view piece)>;
    using BodyWriter = std::function<bool(const BodySend &send)>;
    TellaneHttpOutcome Exchange(const std::string &method, const std::string &path, std::size_t nBodyBytes,
                                const BodyWriter &writeBody);
    // Ends an exchange in progress at once (it then reports no answer);
    // without one, does nothing.
    void Abort();

private:
    TellaneHttpTarget m_target;
    // Wakes an exchange's waits when Abort comes (an eventfd).
    int m_abortFd = -1;
    std::mutex m_mutex;
    bool m_bExchanging = false;
};
