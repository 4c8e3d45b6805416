// One line per request on stderr. Lines carry method and command names,
// results and error texts, never arguments or bodies, so no password, key
// or user identifier reaches the log.
#pragma once

#include <json/json.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>

namespace hvsim {

class RequestLog {
public:
    // Takes each line, control bytes escaped, without its line end.
    using Sink = std::function<void(std::string_view line)>;

    // Without a sink the lines go to stderr, each after "hvsim: ".
    explicit RequestLog(bool enabled, Sink sink = {}) : m_bEnabled(enabled), m_sink(std::move(sink)) {}

    // A handler's line for the request its thread serves.
    void Write(std::string_view line);
    // A request is served from start to end on one thread, so whether its
    // handler wrote a line is kept per thread. BeginRequest forgets what an
    // earlier request of the thread left; EndRequest, called once the
    // answer is written, writes `fallback` for a request that got no line of
    // its own, so that no request goes unlogged.
    void BeginRequest();
    void EndRequest(std::string_view fallback);

    // Quoted parts of an error text ("demo01" -> "de~", "홍길동" -> "홍~",
    // or the length when short; both in bytes of code page 949), since
    // errors quote identifiers the request carried.
    static std::string MaskQuoted(std::string_view text);
    // The text with every control byte as "\xNN", so that a name a request
    // carried cannot break the line or send terminal sequences.
    static std::string Printable(std::string_view text);
    // "ab12cd~": enough to tell clients apart.
    static std::string ShortClient(std::string_view clientId);
    // A call result in a few words: "200", "text(12 bytes)", "list(2)", "null".
    static std::string Summary(const Json::Value &result);

private:
    void Emit(std::string_view line);

    const bool m_bEnabled;
    const Sink m_sink;
    std::mutex m_mutex; // keeps lines from interleaving; guards m_written
    // The threads whose request has its line already.
    std::unordered_set<std::thread::id> m_written;
};

} // namespace hvsim
