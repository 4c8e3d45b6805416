/*
 * Builds the version check's request, turns the reply into checked values, and formats what the
 * launcher passes on or shows. ParseVersionReply reads the outer JSON leniently, then hands the
 * inner "progMeta" text to ReadBanner and the notices to ReadNotices; a value that fails its check
 * is left out with a warning while the rest of the reply still counts. VersionCheckTexts::Apply
 * carries the result of each check over into texts that outlive a single reply, and FormatPopups
 * writes the notices among them as one string.
 */
#include "VersionCheck.h"

#include "BoundedJson.h"
#include "LauncherSettings.h"
#include "MainProgramCommandLine.h"
#include "json_text.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

// More notices than this are not read: the loop over "noti_%d" stays bounded
// whatever "notiCnt" says.
constexpr int kMaxNotices = 100;
constexpr size_t kMaxSrvVerLength = 32;
constexpr size_t kMaxUrlLength = 2048;

// The version server's replies are read within this; its client never
// receives more.
constexpr size_t kMaxReplyJsonBytes = 64 * 1024;

bool ParseJson(std::string_view text, bool strict, Json::Value &root)
{
    JsonReadRules rules;
    rules.maxBytes = kMaxReplyJsonBytes;
    rules.maxDepth = 32;
    // Strict for the reply's inner "progMeta" text, as it was always read.
    rules.dialect = strict ? JsonDialect::Strict : JsonDialect::Lenient;
    // The parser's messages are dropped; callers learn only whether the text could be read.
    std::string errors;
    return ReadBoundedJson(text, rules, root, errors);
}

// JsonCpp refuses a comment only where a value should start: one after a
// value, a member or the root still passes with comments off. A '/' outside
// every string is a comment or no JSON at all.
bool HasComment(std::string_view text)
{
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escaped character is skipped whole, so in "a\"/b" the inner quote does not end
            // the string and the slash still counts as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/') {
            return true;
        }
    }
    return false;
}

// The object must be a JSON object or null: JsonCpp's operator[] with a key fails on other types.
// A missing key gives a null value, which is no string and so reads as "".
std::string ReadText(const Json::Value &object, const char *key)
{
    const Json::Value &v = object[key];
    return v.isString() ? v.asString() : std::string();
}

int ReadInt(const Json::Value &object, const char *key, int fallback)
{
    // isInt also covers the range, so a number too large for int gives the fallback instead of
    // making asInt fail.
    const Json::Value &v = object[key];
    return v.isInt() ? v.asInt() : fallback;
}

// The space is excluded too (0x20 is not above 0x20), and an empty text passes.
bool IsPrintableAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

void ReadBanner(const std::string &progMeta, VersionReply &reply)
{
    if (progMeta.empty())
        return;
    Json::Value meta;
    // The comment scan has to come in addition to the strict parse, which lets some comments
    // through.
    if (HasComment(progMeta) || !ParseJson(progMeta, true, meta)) {
        reply.warnings.emplace_back("progMeta: no strict JSON, ignored");
        return;
    }
    // The object test must come first, since looking up "banner" in an array or a number would
    // fail inside JsonCpp.
    if (!meta.isObject() || !meta["banner"].isObject())
        return;
    const Json::Value &banner = meta["banner"];
    // Set before the address is checked: a refused address still leaves a given banner, with its
    // height and an empty url, and Apply then replaces the earlier address with "".
    reply.bBannerGiven = true;
    reply.nBannerHeight = ReadInt(banner, "height", 0);
    std::string url = ReadText(banner, "url");
    if (!url.empty() && (url.size() > kMaxUrlLength || !IsAcceptableWebAddress(url) || !IsSafeTokenValue(url))) {
        reply.warnings.emplace_back("banner url refused");
        url.clear();
    }
    reply.strBannerUrl = std::move(url);
}

void ReadNotices(const Json::Value &root, VersionReply &reply)
{
    const Json::Value &noti = root["startNoti"];
    if (!noti.isObject())
        return;
    const Json::Value &count = noti["notiCnt"];
    if (!count.isInt() || count.asInt() <= 0)
        return;
    // Depends on the count alone. If each item is then refused or missing, Apply still replaces
    // the earlier notices, with an empty list.
    reply.bNoticesGiven = true;
    // With "notiCnt" at 250, for example, noti_1 to noti_100 are read. Gaps in the numbering are
    // skipped without a warning.
    const int n = std::min(count.asInt(), kMaxNotices);
    for (int i = 1; i <= n; ++i) {
        const Json::Value &item = noti["noti_" + std::to_string(i)];
        if (!item.isObject())
            continue;
        NoticeItem notice;
        notice.id = ReadText(item, "id");
        notice.resetSeq = ReadInt(item, "resetSeq", 0);
        notice.url = ReadText(item, "url");
        notice.width = ReadInt(item, "width", 0);
        notice.height = ReadInt(item, "height", 0);
        notice.caption = ReadText(item, "caption");
        // FormatPopups puts these two fields between braces without escaping, so a notice that
        // could break that framing is dropped here as a whole.
        if (!IsSafeNoticeField(notice.id) || !IsSafeNoticeField(notice.url) || notice.url.size() > kMaxUrlLength) {
            reply.warnings.emplace_back("noti_" + std::to_string(i) + " refused");
            continue;
        }
        reply.notices.push_back(std::move(notice));
    }
}

} // namespace

int VersionReply::UpdateFlag() const
{
    // Only text that could not be parsed is unreadable. A parsed reply without "checkResult" holds
    // -1 and so means no update.
    if (!bParsed)
        return kUpdateFlagUnreadable;
    return nCheckResult == kCheckResultUpdate ? kUpdateFlagDue : kUpdateFlagNone;
}

VersionReply ParseVersionReply(std::string_view text)
{
    VersionReply reply;
    Json::Value root;
    if (text.empty() || !ParseJson(text, false, root))
        return reply;
    reply.bParsed = true;
    // A root such as [1] therefore comes back parsed, with the defaults, and UpdateFlag reports no
    // update.
    if (!root.isObject())
        return reply; // any root parses; only an object carries values
    reply.strSrvVer = ReadText(root, "srvVer");
    if (reply.strSrvVer.size() > kMaxSrvVerLength || !IsPrintableAscii(reply.strSrvVer)) {
        reply.warnings.emplace_back("srvVer refused");
        reply.strSrvVer.clear();
    }
    reply.strPatchUrl = ReadText(root, "updateReq_url");
    if (!reply.strPatchUrl.empty() &&
        (reply.strPatchUrl.size() > kMaxUrlLength || !IsAcceptableWebAddress(reply.strPatchUrl))) {
        reply.warnings.emplace_back("updateReq_url refused");
        reply.strPatchUrl.clear();
    }
    reply.nCheckResult = ReadInt(root, "checkResult", kCheckResultMissing);
    ReadBanner(ReadText(root, "progMeta"), reply);
    ReadNotices(root, reply);
    return reply;
}

void VersionCheckTexts::Apply(const VersionReply &reply, int launcherBannerHeight)
{
    strSmsReply = "N";
    // Reset for each reply, so a height from an earlier banner does not last; the address changes
    // only when this reply brings a banner.
    nAdvertisementH = launcherBannerHeight;
    if (reply.bBannerGiven) {
        strAdvertisementUrl = reply.strBannerUrl;
        nAdvertisementH = reply.nBannerHeight;
    }
    if (reply.bNoticesGiven)
        notices = reply.notices;
}

std::string FormatPopups(const std::vector<NoticeItem> &notices)
{
    std::string out;
    for (const NoticeItem &n : notices) {
        out += "<{NotiId=" + n.id + "}{Seq=" + std::to_string(n.resetSeq) + "}{Url=" + n.url +
               "}{Width=" + std::to_string(n.width) + "}{Height=" + std::to_string(n.height) + "}>";
    }
    return out;
}

std::string MakeVersionCheckUrl(const HostPort &server)
{
    return "http://" + FormatServerAddress(server) + "/rUvoDer/version/checkVersion.jsp";
}

std::string MakeVersionCheckBody(std::string_view clientVersion, const LauncherCommandLine &cmd)
{
    // Only the version is free text and needs JsonEscape; the four flags are integers and go in
    // without quotes.
    return "{\"progId\": \"" + std::string(kVersionProgramId) + "\", \"cliVer\": \"" + JsonEscape(clientVersion) +
           "\", \"isVerTest\": " + std::to_string(cmd.nIsVerTest) +
           ", \"isNotiTest\": " + std::to_string(cmd.nIsNotiTest) +
           ", \"isMetaTest\": " + std::to_string(cmd.nIsMetaTest) +
           ", \"startNotiReq\": " + std::to_string(cmd.nStartNotiReq) + "}";
}

std::string UrlEncode(std::string_view value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        // The character functions need a non-negative value, and the shift below must not carry a
        // sign: '/' is 0x2F and becomes "%2F", and a UTF-8 byte such as 0xEA becomes "%EA".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string MakePatchRequestUrl(std::string_view patchUrl, std::string_view srvVer, int nIsVerTest,
                                std::string_view machineId, std::string_view userId)
{
    std::string url(patchUrl);
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += "progId=" + UrlEncode(kVersionProgramId) + "&srvVer=" + UrlEncode(srvVer) +
           "&isVerTest=" + std::to_string(nIsVerTest) + "&macAddr=" + UrlEncode(machineId) +
           "&userId=" + UrlEncode(userId);
    return url;
}

std::string ReadMachineId(const std::filesystem::path &file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    // getline has already taken off the newline, so the length must be exactly 32; a trailing
    // space or carriage return makes the line malformed.
    if (line.size() != 32 ||
        !std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return {};
    return line;
}

std::string FormatServerVersionLabel(std::string_view srvVer)
{
    // Only the length is tested, which keeps the three substr calls in range: "001002003" shows as
    // 001.002.003.
    if (srvVer.size() != 9)
        return "업데이트";
    return "버전 " + std::string(srvVer.substr(0, 3)) + "." + std::string(srvVer.substr(3, 3)) + "." +
           std::string(srvVer.substr(6, 3));
}

std::string FormatThousands(unsigned long long value)
{
    std::string digits = std::to_string(value);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits is left. For 1234567 that is before
        // index 1 (six left) and index 4 (three left), giving 1,234,567; the test for i > 0 keeps
        // 123456 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}
