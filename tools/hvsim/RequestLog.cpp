/*
 * Writes request lines to a sink or stderr and makes sure a request leaves at least one.
 * BeginRequest clears the thread's mark, Write sets it, and EndRequest emits the fallback if the
 * mark is missing. The set of marks and the output share one mutex, and Emit escapes control bytes
 * itself, so callers need not.
 */
#include "RequestLog.h"

#include "cp949.h"

#include <cstdio>

namespace hvsim {

void RequestLog::Write(std::string_view line)
{
    if (!m_bEnabled)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_written.insert(std::this_thread::get_id());
    }
    // Emit locks the same non-recursive mutex, so the block above must have released it or this
    // thread would deadlock.
    Emit(line);
}

void RequestLog::BeginRequest()
{
    if (!m_bEnabled)
        return;
    std::lock_guard lock(m_mutex);
    m_written.erase(std::this_thread::get_id());
}

void RequestLog::EndRequest(std::string_view fallback)
{
    if (!m_bEnabled)
        return;
    bool written = false;
    {
        std::lock_guard lock(m_mutex);
        // Erasing tests the mark and removes it in one step, so finished threads leave no ids
        // behind.
        written = m_written.erase(std::this_thread::get_id()) > 0;
    }
    if (!written)
        Emit(fallback);
}

void RequestLog::Emit(std::string_view line)
{
    const std::string text = Printable(line);
    std::lock_guard lock(m_mutex);
    if (m_sink) {
        m_sink(text);
        return;
    }
    const std::string withEnd = "hvsim: " + text + "\n";
    std::fwrite(withEnd.data(), 1, withEnd.size(), stderr);
    std::fflush(stderr);
}

std::string RequestLog::Printable(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable; a line feed becomes
        // \x0a.
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

std::string RequestLog::MaskQuoted(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('"', pos);
        const std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
        // A missing opening quote makes close npos too, so this one test ends the loop for both no
        // quote and an unpaired one.
        if (close == std::string_view::npos) {
            out += text.substr(pos);
            break;
        }
        const std::string_view inner = text.substr(open + 1, close - open - 1);
        out += text.substr(pos, open - pos);
        out += '"';
        const std::size_t bytes = Cp949ByteLength(inner);
        // Text such as no line "010" of "ab" becomes no line "01~" of "(2)": more than two bytes
        // show a beginning, fewer show just the length.
        out += bytes > 2 ? Cp949Cut(inner, 2) + "~" : "(" + std::to_string(bytes) + ")";
        out += '"';
        pos = close + 1;
    }
    return out;
}

std::string RequestLog::ShortClient(std::string_view clientId)
{
    return std::string(clientId.substr(0, 6)) + "~";
}

std::string RequestLog::Summary(const Json::Value &result)
{
    if (result.isNull())
        return "null";
    if (result.isString())
        return "text(" + std::to_string(result.asString().size()) + " bytes)";
    if (result.isArray())
        return "list(" + std::to_string(result.size()) + ")";
    if (result.isObject())
        return "object " + result["type"].asString();
    return result.asString(); // a number or a boolean
}

} // namespace hvsim
