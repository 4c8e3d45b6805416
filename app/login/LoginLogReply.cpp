/*
 * Turns the server's JSON reply into a list of notices, and a list of notices into the launcher's
 * one-line text. Parsing goes from cheap to costly: size, encoding, JSON syntax, then the
 * announced members, and the first failure drops the whole reply. Single fields are treated more
 * gently and fall back to an empty text or 0.
 */
#include "LoginLogReply.h"

#include "BoundedJson.h"
#include "daily_log.h"

#include <json/json.h>

namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned int cp = 0;
        // The lead byte gives the length of the sequence. 0x80 to 0xBF cannot start one, 0xC0 and
        // 0xC1 could only start overlong forms, and bytes from 0xF5 up lie beyond Unicode; all of
        // these end in the last branch.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte needed is at i + extra. A three-byte sequence cut to two bytes at i = 0
        // gives 2 >= 2 and is refused before anything is read past the end.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0, which is overlong,
        // and ED A0 80 to 0xD800, a surrogate.
        const bool overlongOrSurrogate = extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF));
        const bool outOfRange = extra == 3 && (cp < 0x10000 || cp > 0x10FFFF);
        if (overlongOrSurrogate || outOfRange)
            return false;
        i += extra + 1;
    }
    return true;
}

bool Fail(std::string *error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

std::string TextMember(const Json::Value &object, const char *name)
{
    // On a const object the lookup gives a null value for an absent name, so an absent member and
    // one of another type both end as an empty text.
    const Json::Value &v = object[name];
    return v.isString() ? v.asString() : std::string();
}

int IntMember(const Json::Value &object, const char *name)
{
    const Json::Value &v = object[name];
    // A number outside the range of int fails isInt and reads as 0 too.
    return v.isInt() && !v.isBool() ? v.asInt() : 0;
}

bool CarriesInList(const std::string &text)
{
    return text.find_first_of("<>{}") == std::string::npos;
}

} // namespace

std::optional<LoginLogReply> ParseLoginLogReply(std::string_view text, std::string *error)
{
    if (text.size() > kMaxLoginLogReplyBytes) {
        Fail(error, StringFormat("the reply is over %zu bytes", kMaxLoginLogReplyBytes));
        return std::nullopt;
    }
    if (!IsUtf8(text)) {
        Fail(error, "the reply is not UTF-8");
        return std::nullopt;
    }
    JsonReadRules rules;
    rules.maxBytes = kMaxLoginLogReplyBytes;
    rules.maxDepth = 64;
    rules.dialect = JsonDialect::Strict;
    Json::Value root;
    std::string errors;
    if (!ReadBoundedJson(text, rules, root, errors)) {
        // The parser's message is cut to 200 bytes to keep the reason short.
        Fail(error, "the reply is not JSON: " + errors.substr(0, 200));
        return std::nullopt;
    }
    if (!root.isObject()) {
        Fail(error, "the reply is not a JSON object");
        return std::nullopt;
    }

    int count = 0;
    if (root.isMember("notiCnt")) {
        const Json::Value &cnt = root["notiCnt"];
        if (!cnt.isInt() || cnt.isBool()) {
            Fail(error, "\"notiCnt\" is not an integer");
            return std::nullopt;
        }
        count = cnt.asInt();
    }
    if (count > kMaxLoginNotices) {
        Fail(error, StringFormat("\"notiCnt\" %d is over %d", count, kMaxLoginNotices));
        return std::nullopt;
    }

    LoginLogReply reply;
    // Names count from 1: with a count of 2, "noti_1" and "noti_2" must exist, while a "noti_3"
    // would be ignored.
    for (int n = 1; n <= count; ++n) {
        const std::string key = "noti_" + std::to_string(n);
        const Json::Value &item = root[key];
        if (!item.isObject()) {
            Fail(error, "\"" + key + "\" is missing or not an object");
            return std::nullopt;
        }
        LoginNotice notice;
        notice.strNotiId = TextMember(item, "id");
        notice.strCaption = TextMember(item, "caption");
        notice.nResetSeq = IntMember(item, "resetSeq");
        notice.strUrl = TextMember(item, "url");
        notice.nWidth = IntMember(item, "width");
        notice.nHeight = IntMember(item, "height");
        reply.notices.push_back(std::move(notice));
    }
    return reply;
}

std::string MakeNoticeListText(const std::vector<LoginNotice> &notices)
{
    std::string list;
    for (const LoginNotice &n : notices) {
        if (!CarriesInList(n.strNotiId) || !CarriesInList(n.strUrl))
            continue;
        // Entries follow each other without a separator. Id "A", sequence 1, address "u" and size
        // 300 x 200 give "<{NotiId=A}{Seq=1}{Url=u}{Width=300}{Height=200}>".
        list += StringFormat("<{NotiId=%s}{Seq=%d}{Url=%s}{Width=%d}{Height=%d}>", n.strNotiId.c_str(), n.nResetSeq,
                             n.strUrl.c_str(), n.nWidth, n.nHeight);
    }
    return list;
}
