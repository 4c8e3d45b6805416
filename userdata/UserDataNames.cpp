/*
 * Composes a server file name and reads the verdict out of a line-based reply. The acceptance
 * check rests on the RESULT search, which goes through the reply line by line and stops at its
 * first match.
 */
#include "UserDataNames.h"

#include "daily_log.h"

namespace {

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string UserDataServerFileName(int64_t llMiSeqNo, const std::string &strUserId, std::string_view kind)
{
    return StringFormat("%lld_%s_%s.dat", static_cast<long long>(llMiSeqNo), strUserId.c_str(),
                        std::string(kind).c_str());
}

bool FindReplyResult(std::string_view reply, std::string &value)
{
    while (!reply.empty()) {
        const size_t end = reply.find('\n');
        const std::string_view line = Trim(reply.substr(0, end));
        // On the last line end is npos; the rest becomes empty, which ends the loop.
        reply = end == std::string_view::npos ? std::string_view() : reply.substr(end + 1);
        const size_t eq = line.find('=');
        // The key is compared whole after trimming, so "RESULT = 0" followed by a CR still gives
        // "0".
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != "RESULT")
            continue;
        value = std::string(Trim(line.substr(eq + 1)));
        return true;
    }
    return false;
}

bool IsUploadAccepted(std::string_view reply)
{
    std::string value;
    return FindReplyResult(reply, value) && value == "0";
}
