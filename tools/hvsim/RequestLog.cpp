#include "RequestLog.h"

#include <cstdio>

namespace hvsim {

void RequestLog::Write(std::string_view line)
{
    if (!m_bEnabled)
        return;
    const std::string text = "hvsim: " + Printable(line) + "\n";
    std::lock_guard lock(m_mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string RequestLog::Printable(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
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
        if (close == std::string_view::npos) {
            out += text.substr(pos);
            break;
        }
        const std::string_view inner = text.substr(open + 1, close - open - 1);
        out += text.substr(pos, open - pos);
        out += '"';
        out += inner.size() > 2 ? std::string(inner.substr(0, 2)) + "~" : "(" + std::to_string(inner.size()) + ")";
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
