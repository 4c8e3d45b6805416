// The tokens "[Key=Value]" with which the launcher starts the main program.
//
// For each key the first "[Key=" anywhere in the line counts; its value runs
// up to the next "]". A missing key, a token without its "]" and an empty
// value leave the target as it was. Keys match exactly (case matters);
// unknown tokens pass through unread. Values that the program builds
// addresses from are checked here, where they enter; a value that fails is
// ignored and named in warnings (by its key only: values may be long or
// private).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HostPort {
    std::string host;
    int port = 0;
    bool operator==(const HostPort &) const = default;
};

// The value of the first "[key=" ... "]"; nothing when the key is missing,
// its "]" is missing or the value is empty.
std::optional<std::string> FindCommandLineToken(std::string_view line, std::string_view key);

// A decimal integer as the program always read its token numbers: optional
// blanks and sign, then digits up to the first other character; text that is
// no number reads 0; values beyond int are held at its limits.
int ReadTokenInt(std::string_view text);

// "host:port": the first ':' stands after the first character, the host is a
// host name or IPv4 address (IsWellFormedHostName) and the port is 1 to 65535
// in decimal digits only.
std::optional<HostPort> ParseHostPort(std::string_view value);

// An address the program may navigate to: "http://" or "https://" followed
// by printable characters without blanks, quotes or angle brackets.
bool IsAcceptableWebAddress(std::string_view url);

inline constexpr int kAdvertisementHeightMax = 100;
// The flag (no value) the launcher adds when it skipped the version check.
inline constexpr std::string_view kNoVersionServerFlag = "[NO_VER_SRV]";
// The diagnosis flag that keeps the files of the data server's operations
// (downloaded and decrypted backups) instead of deleting them after use.
inline constexpr std::string_view kKeepUserDataFilesFlag = "[UDBF_LOG]";
// The flag the program appends to its command line when it asks the launcher
// to restart it after registering the control again.
inline constexpr std::string_view kMainRestartFlag = "[MAIN_RESTART_REQ]";

struct CommandLineTokens {
    std::string strVerChk;    // the launcher token; "" when missing
    std::string strPopups;    // notice list text
    std::string strSmsReply;  // message-reply switch text
    std::string strLogEnable; // log switch text
    int nAdvertisementH = 0;  // 0 to kAdvertisementHeightMax
    std::optional<std::string> strAdvertisementUrl;
    std::optional<HostPort> verSrvIpPort;
    // Where the operator control's stand-in finds the service simulator; this
    // platform's own token "[TellaneSim=host:port]".
    std::optional<HostPort> tellaneSim;
    std::optional<int> nIsNotiTest;
    std::optional<int> nLoginNotiReq;
    bool bNoVersionServer = false;
    bool bMainRestartRequested = false;
    bool bKeepUserDataFiles = false;
    // Keys whose values were refused.
    std::vector<std::string> refusedKeys;

    // Replies to messages are allowed unless the switch says anything but "Y".
    bool SmsReplyPermitted() const { return strSmsReply.empty() || strSmsReply == "Y"; }
    // Exactly "Y": a lower-case "y" leaves the log off.
    bool LogEnabled() const { return strLogEnable == "Y"; }
};

CommandLineTokens ParseCommandLine(std::string_view line);

// The program's arguments as the one command line the launcher wrote: joined
// with blanks.
std::string JoinCommandLine(const std::vector<std::string> &args);

// The command line for the log: every launcher token's value as its length
// (LogLength), the rest as it is.
std::string CommandLineForLog(std::string_view line);
