/*
 * Builds the queries that read and write a user's options on the data server, and turns the text
 * reply into settings to store. The write query extends the read query, so both identify the user
 * alike. The parser first splits the reply into trimmed lines, then takes each as a notice, a
 * RESULT or an option. It only returns data; storing the settings is left to the caller.
 */
#include "UserMyInfo.h"

#include "CProgramUserOptData.h"
#include "UserDataQuery.h"
#include "daily_log.h"

#include <climits>

namespace {

std::string Trim(const std::string &text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0;
    size_t e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

struct OptionKey {
    const char *reply;
    const char *setting;
};
// Reply keys must match whole and in case; others are ignored. The write query also sends cidSize,
// which is not taken back from a reply.
constexpr OptionKey kOptionKeys[] = {{"cidAutoClose", "CidAutoClose"},     {"cidPopupEnable", "CidPopupEnable"},
                                     {"cidPopupTime", "CidPopupTime"},     {"cidDisplayMode", "CidDisplayMode"},
                                     {"cidStartPos", "CidStartPos"},       {"useUserDataBackup", "UseUserDataBackup"}};

constexpr std::string_view kNoticeKey = "CLIENTNOTIPOPUP";

} // namespace

std::string UserMyInfoGetQuery(int64_t llMiSeqNo, const std::string &strUserId)
{
    return "miSeqNo=" + std::to_string(llMiSeqNo) + "&userId=" + UserDataQueryValue(strUserId);
}

std::string UserMyInfoSetQuery(int64_t llMiSeqNo, const std::string &strUserId, const CProgramUserOptData &opt,
                               int nCheckUserDataFlag)
{
    return UserMyInfoGetQuery(llMiSeqNo, strUserId) +
           StringFormat("&cidAutoClose=%d&cidPopupEnable=%d&cidPopupTime=%d&cidSize=%d&cidDisplayMode=%d&"
                        "cidStartPos=%d&useUserDataBackup=%d&checkUserDataFlag=%d",
                        opt.m_nCidAutoClose, opt.m_nCidPopupEnable, opt.m_nCidPopupTime, opt.m_nCidSize,
                        opt.m_nCidDisplayMode, opt.m_nCidStartPos, opt.m_nUseUserDataBackup, nCheckUserDataFlag);
}

int ParseLeadingInt(const std::string &text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        // Accumulation stops once value exceeds 2147483648, so it never grows past 21474836489 and
        // cannot overflow; further digits are only skipped.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (text[i] - '0');
    }
    if (!any)
        return 0;
    // The magnitude 2147483648 is still allowed here, as "-2147483648" is exactly INT_MIN; only
    // larger ones are clamped.
    if (negative)
        return value > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

UserMyInfoReply ParseUserMyInfoReply(const std::string &reply)
{
    UserMyInfoReply out;
    size_t start = 0;
    // start may equal the size, for an empty reply or after a final newline; that gives an empty
    // line, which is dropped, and the loop ends.
    while (start <= reply.size()) {
        const size_t end = reply.find('\n', start);
        std::string line = Trim(reply.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!line.empty())
            out.lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    for (const std::string &line : out.lines) {
        // Tested before the rule of a single "=", because the list may hold "=" itself:
        // "CLIENTNOTIPOPUP=a=b" gives "a=b". The key matches as a prefix, and a line without "="
        // sets an empty list, which differs from no list.
        if (line.compare(0, kNoticeKey.size(), kNoticeKey) == 0) {
            const size_t eq = line.find('=');
            out.noticeList = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || line.find('=', eq + 1) != std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // An option without a value is skipped and keeps its setting, whereas "cidPopupTime=x" is
        // stored as 0.
        if (key.empty() || value.empty())
            continue;
        if (key == "RESULT") {
            if (value != "0") {
                out.bRefused = true;
                out.strResult = value;
                break;
            }
            continue;
        }
        for (const OptionKey &option : kOptionKeys)
            if (key == option.reply)
                out.options.emplace_back(option.setting, ParseLeadingInt(value));
    }
    if (out.bRefused) {
        out.options.clear();
        out.noticeList.reset();
    }
    return out;
}
