// The version check's request and reply, without any transport.
//
// Request: POST "http://<server>/rUvoDer/version/checkVersion.jsp" with the
// body exactly
//   {"progId": "Halvick", "cliVer": "<v>", "isVerTest": n, "isNotiTest": n,
//    "isMetaTest": n, "startNotiReq": n}
// (one line). Reply: JSON (comments allowed) with "srvVer", "updateReq_url",
// "checkResult", "progMeta" (a JSON text of its own, strict: banner "url" and
// "height") and "startNoti" ("notiCnt" and "noti_1".."noti_n").
// Every value is checked where it enters: wrong JSON types read as missing,
// the patch address must be an http(s) address, texts that could add tokens
// to the main program's command line are dropped with a warning.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLineTokens.h" // HostPort
#include "LauncherCommandLine.h"

// Results of the evaluation of a reply.
inline constexpr int kUpdateFlagDue = 0;
inline constexpr int kUpdateFlagNone = -10110;
inline constexpr int kUpdateFlagUnreadable = -10101;
inline constexpr int kUpdateFlagInitial = -999999;

inline constexpr int kCheckResultUpdate = 1;
inline constexpr int kCheckResultMissing = -1;

struct NoticeItem {
    std::string id;
    int resetSeq = 0;
    std::string url;
    int width = 0;
    int height = 0;
    std::string caption; // logged only
    bool operator==(const NoticeItem &) const = default;
};

struct VersionReply {
    bool bParsed = false;    // false: the text was no JSON
    std::string strSrvVer;   // "srvVer"
    std::string strPatchUrl; // "updateReq_url" ("" when missing or refused)
    int nCheckResult = kCheckResultMissing;
    bool bBannerGiven = false;  // "progMeta" parsed and held "banner"
    std::string strBannerUrl;   // banner "url" ("" when refused)
    int nBannerHeight = 0;      // banner "height"
    bool bNoticesGiven = false; // "startNoti" with "notiCnt" > 0
    std::vector<NoticeItem> notices;
    std::vector<std::string> warnings; // what was refused, for WARN lines

    // 0 update due, -10110 no update, -10101 not readable.
    int UpdateFlag() const;
};

VersionReply ParseVersionReply(std::string_view text);

// The texts the main program's command line takes from the version checks of
// one run. Each check sets the reply flag to "N" and the banner height to the
// launcher's own; a reply's banner and notices then replace them (notices
// only when the reply carries some, so a restart never repeats them).
struct VersionCheckTexts {
    std::vector<NoticeItem> notices;
    std::string strSmsReply;
    std::string strAdvertisementUrl;
    int nAdvertisementH = 0;

    void Apply(const VersionReply &reply, int launcherBannerHeight);
};

// "<{NotiId=..}{Seq=..}{Url=..}{Width=..}{Height=..}>" per notice, joined.
std::string FormatPopups(const std::vector<NoticeItem> &notices);

std::string MakeVersionCheckUrl(const HostPort &server);
std::string MakeVersionCheckBody(std::string_view clientVersion, const LauncherCommandLine &cmd);

// Percent-encoding of a query value (RFC 3986 unreserved kept).
std::string UrlEncode(std::string_view value);

// "<patchUrl>?progId=Halvick&srvVer=..&isVerTest=n&macAddr=..&userId=.."
// with every value URL-encoded (a patch address that already has a query
// continues it with "&").
std::string MakePatchRequestUrl(std::string_view patchUrl, std::string_view srvVer, int nIsVerTest,
                                std::string_view machineId, std::string_view userId);

// The machine identifier: the first line of /etc/machine-id (32 hex digits);
// "" when missing or malformed.
std::string ReadMachineId(const std::filesystem::path &file = "/etc/machine-id");

// The 9-digit client version shown as "버전 xxx.xxx.xxx", or "업데이트"
// when the server version is not 9 characters long.
std::string FormatServerVersionLabel(std::string_view srvVer);
// "1,234" grouping of a non-negative number.
std::string FormatThousands(unsigned long long value);
