/*
 * Builds the main program's arguments one bracketed token after another and collects the names of
 * what it left out. The launcher token, the SMS reply, the banner address and each notice's id and
 * url pass a character filter first; a refused value costs only its own token or notice, and the
 * rest is still built.
 */
#include "MainProgramCommandLine.h"

#include "CommandLineTokens.h"

#include <algorithm>

namespace {

bool HasControl(std::string_view value)
{
    // The byte is taken as unsigned char: where char is signed, bytes from 0x80 up, as in UTF-8
    // text, would be negative and count as below 0x20.
    return std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

} // namespace

bool IsSafeTokenValue(std::string_view value)
{
    return value.find_first_of("[]") == std::string_view::npos && !HasControl(value);
}

bool IsSafeNoticeField(std::string_view value)
{
    return value.find_first_of("[]<>{}") == std::string_view::npos && !HasControl(value);
}

MainProgramCommandLine BuildMainProgramCommandLine(std::string_view launcherToken, const VersionCheckTexts &texts,
                                                   const std::vector<std::string> &launcherArgs, bool bNoVersionServer)
{
    MainProgramCommandLine out;
    // The launcher token is a setting checked where it is loaded; it is still
    // refused here rather than let it open a token of its own.
    if (IsSafeTokenValue(launcherToken))
        out.args.push_back("[VerChk=" + std::string(launcherToken) + "]");
    else
        out.refused.emplace_back("VerChk");

    std::vector<NoticeItem> safe;
    // Notices are filtered one by one. If the second of three is refused, "Popups item 2" is
    // recorded and the first and third still go into the token.
    for (size_t i = 0; i < texts.notices.size(); ++i) {
        const NoticeItem &n = texts.notices[i];
        if (IsSafeNoticeField(n.id) && IsSafeNoticeField(n.url))
            safe.push_back(n);
        else
            out.refused.emplace_back("Popups item " + std::to_string(i + 1));
    }
    if (!safe.empty())
        out.args.push_back("[Popups=" + FormatPopups(safe) + "]");

    if (!texts.strSmsReply.empty()) {
        if (IsSafeTokenValue(texts.strSmsReply))
            out.args.push_back("[SmsReply=" + texts.strSmsReply + "]");
        else
            out.refused.emplace_back("SmsReply");
    }
    if (!texts.strAdvertisementUrl.empty()) {
        if (IsSafeTokenValue(texts.strAdvertisementUrl))
            out.args.push_back("[AdvertisementUrl=" + texts.strAdvertisementUrl + "]");
        else
            out.refused.emplace_back("AdvertisementUrl");
    }
    out.args.push_back("[AdvertisementH=" + std::to_string(texts.nAdvertisementH) + "]");
    out.args.insert(out.args.end(), launcherArgs.begin(), launcherArgs.end());
    if (bNoVersionServer)
        out.args.emplace_back(kNoVersionServerFlag);
    return out;
}
