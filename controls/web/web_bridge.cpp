/*
 * Turns the text a page posts into a BridgeRequest, or refuses it whole. ParseBridgeMessage first
 * bounds the JSON by the origin and the table, then looks up the event's rule, checks origin and
 * click token, and last runs the rule's values through CheckValue. Nothing is kept between calls;
 * a window makes its token with NewBridgeClickToken and passes it in with each message.
 */
#include "web_bridge.h"

#include "BoundedJson.h"
#include "text_util.h"

#include <json/json.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <random>

namespace {

// Keeps whole UTF-8 characters only, at most maxBytes of them.
std::string CutUtf8(const std::string &text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // text[end] is the first byte dropped; while it is a continuation byte the cut would split a
    // character, so it moves back. With "aé" (61 C3 A9) and maxBytes 2, end goes from 2 to 1 and
    // "a" remains.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string WithoutControls(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    return out;
}

std::optional<std::string> CheckValue(const BridgeValueRule &rule, const std::string &raw)
{
    switch (rule.kind) {
    case BridgeValueKind::Digits: {
        // The limit counts digits after the reduction, so "010-1234" fits a maxBytes of 7. Too
        // many digits refuse the value instead of being cut, and no digits at all passes as empty.
        const std::string digits = GetDigitsOnly(raw);
        if (digits.size() > rule.maxBytes)
            return std::nullopt;
        return digits;
    }
    case BridgeValueKind::Index: {
        long long n = 0;
        // from_chars stops at the first character that is no digit, so "12a" parses as 12 and only
        // the end check refuses it. The text is returned as sent, leading zeros included.
        const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), n);
        if (raw.empty() || ec != std::errc() || end != raw.data() + raw.size() || n < rule.min || n > rule.max)
            return std::nullopt;
        return raw;
    }
    case BridgeValueKind::Text:
        // Control characters go first, so they use up none of maxBytes.
        return CutUtf8(WithoutControls(raw), rule.maxBytes);
    }
    return std::nullopt;
}

// The longest message the origin's events can take: the shim writes each
// value with JSON.stringify, which doubles at most every byte a value keeps
// (a quote or a backslash); what it drops (control characters) may cost more
// and is refused beyond this. The rest of the message (id, names, token) fits
// the base.
size_t BridgeMessageMaxBytes(WebOrigin origin, const std::vector<BridgeEventRule> &table)
{
    constexpr size_t kBaseBytes = 64 * 1024;
    size_t largestValues = 0;
    for (const BridgeEventRule &rule : table) {
        // Events the configured host may not send must not raise its limit.
        if (origin == WebOrigin::ConfiguredHost && !rule.remoteAllowed)
            continue;
        size_t values = 0;
        for (const BridgeValueRule &value : rule.values)
            values += 2 * value.maxBytes;
        // A message carries one event, so the largest counts, not the sum: a single 256-byte value
        // gives 65536 + 512 = 66048.
        largestValues = std::max(largestValues, values);
    }
    return kBaseBytes + largestValues;
}

} // namespace

std::optional<BridgeRequest> ParseBridgeMessage(const std::string &message, WebOrigin origin,
                                                const std::vector<BridgeEventRule> &table,
                                                const std::string &clickToken)
{
    if (origin == WebOrigin::Other)
        return std::nullopt;
    JsonReadRules rules;
    rules.maxBytes = BridgeMessageMaxBytes(origin, table);
    rules.maxDepth = 8;
    rules.dialect = JsonDialect::Lenient;
    const std::optional<Json::Value> read = ReadBoundedJson(message, rules);
    if (!read || !read->isObject() || !(*read)["id"].isString())
        return std::nullopt;
    const Json::Value &root = *read;
    const std::string id = root["id"].asString();
    const BridgeEventRule *rule = nullptr;
    // The search runs to the end, so of two rules with the same id the later one applies.
    for (const BridgeEventRule &r : table)
        if (r.id == id)
            rule = &r;
    if (rule == nullptr || (origin == WebOrigin::ConfiguredHost && !rule->remoteAllowed))
        return std::nullopt;
    // An empty clickToken refuses the event outright; otherwise a message with an empty "click"
    // would match it.
    if (rule->userClickOnly &&
        (clickToken.empty() || !root["click"].isString() || root["click"].asString() != clickToken))
        return std::nullopt;

    const Json::Value &values = root["values"];
    if (!values.isNull() && !values.isObject())
        return std::nullopt;
    BridgeRequest request{id, {}};
    // The loop follows the rule, not the message, so names the rule does not list are never
    // copied.
    for (const BridgeValueRule &v : rule->values) {
        std::string raw;
        if (values.isObject() && values.isMember(v.name)) {
            const Json::Value &value = values[v.name];
            if (value.isString())
                raw = value.asString();
            else if (value.isIntegral())
                raw = value.asString();
            else if (!value.isNull())
                return std::nullopt;
        }
        // An Index is thus required, while missing or null Digits and Text go on as empty strings.
        if (raw.empty() && v.kind == BridgeValueKind::Index)
            return std::nullopt;
        const std::optional<std::string> checked = CheckValue(v, raw);
        if (!checked)
            return std::nullopt;
        request.values[v.name] = *checked;
    }
    return request;
}

std::string NewBridgeClickToken()
{
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 4; ++i) {
        // Each 32-bit word gives eight hex digits, lowest four bits first.
        const unsigned int word = device();
        for (int shift = 0; shift < 32; shift += 4)
            token += kHex[(word >> shift) & 0xF];
    }
    return token;
}
