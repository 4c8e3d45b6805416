// One line per request on stderr. Lines carry method and command names,
// results and error texts, never arguments or bodies, so no password, key
// or user identifier reaches the log.
#pragma once

#include <json/json.h>

#include <mutex>
#include <string>
#include <string_view>

namespace hvsim {

class RequestLog {
public:
    explicit RequestLog(bool enabled) : m_bEnabled(enabled) {}

    void Write(std::string_view line);

    // Quoted parts of an error text ("demo01" -> "de~", or the length when
    // short), since errors quote identifiers the request carried.
    static std::string MaskQuoted(std::string_view text);
    // The text with every control byte as "\xNN", so that a name a request
    // carried cannot break the line or send terminal sequences.
    static std::string Printable(std::string_view text);
    // "ab12cd~": enough to tell clients apart.
    static std::string ShortClient(std::string_view clientId);
    // A call result in a few words: "200", "text(12 bytes)", "list(2)", "null".
    static std::string Summary(const Json::Value &result);

private:
    const bool m_bEnabled;
    std::mutex m_mutex; // keeps lines from interleaving
};

} // namespace hvsim
