/*
 * Turns a command line of [Key=value] tokens and bare flags into one CommandLineTokens.
 * ParseCommandLine looks up each key separately, so tokens may stand in any order, and passes
 * numbers, hosts and web addresses through their own readers. A host or web address that fails its
 * check is not taken over and its key goes into refusedKeys; a missing or empty token is not
 * reported. JoinCommandLine makes a single line from separate arguments, and CommandLineForLog
 * makes a copy for the log without the VerChk values.
 */
#include "CommandLineTokens.h"

#include "VersionServerSettings.h"
#include "daily_log.h"

#include <algorithm>
#include <cctype>
#include <climits>

// Only the first occurrence of the key counts, and its value ends at the first closing bracket, so
// a value cannot contain one. An empty or unclosed token counts as absent.
std::optional<std::string> FindCommandLineToken(std::string_view line, std::string_view key)
{
    const std::string opening = "[" + std::string(key) + "=";
    const size_t at = line.find(opening);
    if (at == std::string_view::npos)
        return std::nullopt;
    const size_t begin = at + opening.size();
    const size_t end = line.find(']', begin);
    if (end == std::string_view::npos || end == begin)
        return std::nullopt;
    return std::string(line.substr(begin, end - begin));
}

// Reads leading digits and ignores what follows: " -12px" gives -12. Text without digits gives 0,
// so the caller cannot tell it from a real zero.
int ReadTokenInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops long before the long long could overflow. The limit is one above INT_MAX so that
        // -2147483648 is still read exactly; larger values are cut by the clamp below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::optional<HostPort> ParseHostPort(std::string_view value)
{
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    const std::string_view host = value.substr(0, colon);
    const std::string_view port = value.substr(colon + 1);
    // At most five digits keeps std::stoi from throwing on a huge number. A second colon lands in
    // the port part and fails the digit test.
    if (!IsWellFormedHostName(host) || port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535)
        return std::nullopt;
    return HostPort{std::string(host), number};
}

bool IsAcceptableWebAddress(std::string_view url)
{
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // Taking the byte as unsigned lets the bytes of UTF-8 text above 0x7F pass, where a signed
    // char would be negative and fail the first comparison.
    const auto printable = [](unsigned char c) {
        return c > 0x20 && c != 0x7F && c != '"' && c != '\'' && c != '<' && c != '>' && c != '`';
    };
    return scheme && url.size() > 8 && std::all_of(url.begin(), url.end(), printable);
}

CommandLineTokens ParseCommandLine(std::string_view line)
{
    CommandLineTokens tokens;
    if (auto v = FindCommandLineToken(line, "VerChk"))
        tokens.strVerChk = *v;
    if (auto v = FindCommandLineToken(line, "Popups"))
        tokens.strPopups = *v;
    if (auto v = FindCommandLineToken(line, "AdvertisementH"))
        tokens.nAdvertisementH = ReadTokenInt(*v);
    // Runs with or without the token, so the height is in range in both cases; -5 becomes 0.
    tokens.nAdvertisementH = std::clamp(tokens.nAdvertisementH, 0, kAdvertisementHeightMax);
    if (auto v = FindCommandLineToken(line, "AdvertisementUrl")) {
        if (IsAcceptableWebAddress(*v))
            tokens.strAdvertisementUrl = *v;
        else
            tokens.refusedKeys.push_back("AdvertisementUrl");
    }
    if (auto v = FindCommandLineToken(line, "SmsReply"))
        tokens.strSmsReply = *v;
    if (auto v = FindCommandLineToken(line, "LogEnable"))
        tokens.strLogEnable = *v;
    if (auto v = FindCommandLineToken(line, "VerSrvIpPort")) {
        tokens.verSrvIpPort = ParseHostPort(*v);
        if (!tokens.verSrvIpPort)
            tokens.refusedKeys.push_back("VerSrvIpPort");
    }
    if (auto v = FindCommandLineToken(line, "TellaneSim")) {
        tokens.tellaneSim = ParseHostPort(*v);
        if (!tokens.tellaneSim)
            tokens.refusedKeys.push_back("TellaneSim");
    }
    if (auto v = FindCommandLineToken(line, "IsNotiTest"))
        tokens.nIsNotiTest = ReadTokenInt(*v);
    if (auto v = FindCommandLineToken(line, "LoginNotiReq"))
        tokens.nLoginNotiReq = ReadTokenInt(*v);
    // The flags carry no value, so finding their text anywhere in the line sets them.
    tokens.bNoVersionServer = line.find(kNoVersionServerFlag) != std::string_view::npos;
    tokens.bMainRestartRequested = line.find(kMainRestartFlag) != std::string_view::npos;
    tokens.bKeepUserDataFiles = line.find(kKeepUserDataFilesFlag) != std::string_view::npos;
    return tokens;
}

// An argument split at a space is whole again after joining: "[SmsReply=a" and "b]" become
// "[SmsReply=a b]".
std::string JoinCommandLine(const std::vector<std::string> &args)
{
    std::string line;
    for (const std::string &arg : args) {
        if (!line.empty())
            line.push_back(' ');
        line += arg;
    }
    return line;
}

// Replaces the value of every VerChk token, not just the first one that the parser reads.
std::string CommandLineForLog(std::string_view line)
{
    static constexpr std::string_view kOpening = "[VerChk=";
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t at = line.find(kOpening, from);
        if (at == std::string_view::npos)
            break;
        const size_t begin = at + kOpening.size();
        const size_t end = line.find(']', begin);
        // Without a closing bracket the value is taken to run to the end of the line, so none of
        // it reaches the log.
        const size_t stop = end == std::string_view::npos ? line.size() : end;
        out += line.substr(from, begin - from);
        out += LogLength(line.substr(begin, stop - begin));
        // Goes on at the closing bracket, which is then copied with the following text.
        from = stop;
    }
    out += line.substr(from);
    return out;
}
