// A page's message to its web window (controls/web/web_bridge), checked
// against an event table with a rule of every kind. The first byte picks
// the page's origin (its two low bits: our page, the configured host,
// another), whether the window gave its shim a click token (0x04) and how
// the rest is used (0x08):
// - as a message as it stands: whatever it holds, an accepted request
//   keeps every promise of the table;
// - as the values of one event, pieces parted by kValueSeparator (a piece
//   repeated as often as the next byte says, for long values), written into
//   a message as the shim writes it (JSON.stringify): a message the shim can
//   write for values within their rules is accepted with those values.
#include "FuzzInput.h"
#include "csv_text_encoding.h"
#include "text_util.h"
#include "web_bridge.h"

#include <json/json.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kValueSeparator = "\n#VALUE#\n";
constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

const std::vector<BridgeEventRule> &Table()
{
    static const std::vector<BridgeEventRule> kTable = {
        {"plain", false,
         {{"text", BridgeValueKind::Text, 16},
          {"digits", BridgeValueKind::Digits, 8},
          {"index", BridgeValueKind::Index, 256, -5, 300}}},
        {"remote", true, {{"menu", BridgeValueKind::Text, 64}, {"code", BridgeValueKind::Digits, 10}}},
        {"click", true, {}, true},
        {"long", false, {{"json", BridgeValueKind::Text, 256 * 1024}}},
    };
    return kTable;
}

bool HasControls(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool IsDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A whole decimal number within the rule's range, the text alone.
bool IsIndexWithin(std::string_view text, const BridgeValueRule &rule)
{
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && n >= rule.min && n <= rule.max;
}

std::string WithoutControls(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    return out;
}

// The control characters JSON writes with a two-byte escape.
size_t ShortEscapes(std::string_view text)
{
    size_t count = 0;
    for (const char c : text)
        if (c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
            ++count;
    return count;
}

const BridgeEventRule *RuleOf(const std::string &id)
{
    for (const BridgeEventRule &rule : Table())
        if (rule.id == id)
            return &rule;
    return nullptr;
}

// The promises an accepted request keeps, whatever the message was.
void CheckAccepted(const BridgeRequest &request, WebOrigin origin, const std::string &clickToken)
{
    fuzz::Require(origin != WebOrigin::Other, "a page of another origin was heard");
    const BridgeEventRule *rule = RuleOf(request.id);
    fuzz::Require(rule != nullptr, "an id outside the table was accepted");
    fuzz::Require(origin == WebOrigin::Own || rule->remoteAllowed, "a remote page sent an event of our pages only");
    fuzz::Require(!rule->userClickOnly || !clickToken.empty(), "a click-only event without the window's token");
    fuzz::Require(request.values.size() == rule->values.size(), "values other than the rule's");
    for (const BridgeValueRule &v : rule->values) {
        const auto it = request.values.find(v.name);
        fuzz::Require(it != request.values.end(), "a value of the rule is missing");
        const std::string &value = it->second;
        switch (v.kind) {
        case BridgeValueKind::Digits:
            fuzz::Require(IsDigits(value) && value.size() <= v.maxBytes, "digits that are not, or too many");
            break;
        case BridgeValueKind::Index:
            fuzz::Require(IsIndexWithin(value, v), "an index that is no whole number within its range");
            break;
        case BridgeValueKind::Text:
            fuzz::Require(!HasControls(value) && value.size() <= v.maxBytes, "a text with controls, or too long");
            break;
        }
    }
}

std::string ShimMessage(const std::string &id, const Json::Value &values, const std::string &click)
{
    Json::Value message(Json::objectValue);
    message["id"] = id;
    message["values"] = values;
    if (!click.empty())
        message["click"] = click;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, message);
}

// Values within their rules, written as the shim writes them, come back
// as the rules say.
void CheckRoundTrip(fuzz::InputReader &in, WebOrigin origin, const std::string &clickToken)
{
    const std::vector<BridgeEventRule> &table = Table();
    const BridgeEventRule &rule = table[in.Byte() % table.size()];
    const size_t repeat = 1 + in.Byte();
    const std::vector<std::string_view> pieces = fuzz::SplitPieces(in.Rest(), kValueSeparator);
    Json::Value values(Json::objectValue);
    std::vector<std::string> given;
    for (size_t k = 0; k < rule.values.size(); ++k) {
        std::string value(k < pieces.size() ? pieces[k] : std::string_view());
        if (k == 0 && repeat > 1) {
            std::string repeated;
            for (size_t r = 0; r < repeat; ++r)
                repeated += value;
            value = repeated;
        }
        // The page's texts are JavaScript strings: always whole UTF-8.
        if (!IsValidUtf8(value))
            return;
        values[rule.values[k].name] = value;
        given.push_back(value);
    }
    const std::string message = ShimMessage(rule.id, values, rule.userClickOnly ? clickToken : std::string());
    const std::optional<BridgeRequest> request = ParseBridgeMessage(message, origin, table, clickToken);
    if (request)
        CheckAccepted(*request, origin, clickToken);

    const bool mayAsk = origin == WebOrigin::Own || (origin == WebOrigin::ConfiguredHost && rule.remoteAllowed);
    const bool clickOk = !rule.userClickOnly || !clickToken.empty();
    bool valuesOk = true;
    for (size_t k = 0; k < rule.values.size(); ++k) {
        const BridgeValueRule &v = rule.values[k];
        valuesOk = valuesOk && given[k].size() <= v.maxBytes;
        if (v.kind == BridgeValueKind::Index)
            valuesOk = valuesOk && IsIndexWithin(given[k], v);
        // A text of characters the shim writes in at most two bytes each:
        // what a text box gives.
        if (v.kind == BridgeValueKind::Text)
            valuesOk = valuesOk && WithoutControls(given[k]).size() + ShortEscapes(given[k]) == given[k].size();
    }
    if (!(mayAsk && clickOk && valuesOk))
        return;
    fuzz::Require(request.has_value(), "a message the shim writes for values within their rules was refused");
    for (size_t k = 0; k < rule.values.size(); ++k) {
        const BridgeValueRule &v = rule.values[k];
        const std::string &got = request->values.at(v.name);
        switch (v.kind) {
        case BridgeValueKind::Digits:
            fuzz::Require(got == GetDigitsOnly(given[k]), "the digits changed on their way");
            break;
        case BridgeValueKind::Index:
            fuzz::Require(got == given[k], "an index changed on its way");
            break;
        case BridgeValueKind::Text:
            fuzz::Require(got == WithoutControls(given[k]), "a text changed on its way");
            break;
        }
    }
}

// A text value that breaks no rule but is too long, or has controls: what
// arrives is a prefix of it without controls, cut between characters.
void CheckTextCut(const BridgeRequest &request, const Json::Value &root)
{
    const BridgeEventRule *rule = RuleOf(request.id);
    const Json::Value &values = root["values"];
    for (const BridgeValueRule &v : rule->values) {
        if (v.kind != BridgeValueKind::Text || !values.isObject() || !values[v.name].isString())
            continue;
        const std::string clean = WithoutControls(values[v.name].asString());
        const std::string &got = request.values.at(v.name);
        fuzz::Require(clean.compare(0, got.size(), got) == 0, "a text that is not the start of the page's");
        if (clean.size() <= v.maxBytes)
            fuzz::Require(got == clean, "a text within its bound was cut");
        if (IsValidUtf8(clean))
            fuzz::Require(IsValidUtf8(got), "a text cut inside a character");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputReader in(data, size);
    const uint8_t how = in.Byte();
    const WebOrigin origin = static_cast<WebOrigin>(std::min(how & 0x03, 2));
    const std::string clickToken = (how & 0x04) ? kToken : "";
    if (how & 0x08) {
        CheckRoundTrip(in, origin, clickToken);
        return 0;
    }
    const std::string message(in.Rest());
    const std::optional<BridgeRequest> request = ParseBridgeMessage(message, origin, Table(), clickToken);
    if (!request)
        return 0;
    CheckAccepted(*request, origin, clickToken);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (reader->parse(message.data(), message.data() + message.size(), &root, &errors) && root.isObject())
        CheckTextCut(*request, root);
    return 0;
}
