/*
 * Settles, without touching a window, how large an announcement is, how long it lasts and whether
 * a finished page load gets acted on.
 */
#include "ctc_announce.h"

std::optional<CtcAnnounceLook> CtcAnnounceLookOf(int nCidType)
{
    switch (nCidType) {
    case 1:
        return CtcAnnounceLook{340, 200, 8000};
    case 2:
        return CtcAnnounceLook{338, 198, 10000};
    default:
        return std::nullopt;
    }
}

std::string CtcAnnouncePagePath()
{
    return "ctc/" + std::to_string(kCtcAnnouncePageId) + ".html";
}

CtcPageLoadStep DecideCtcPageLoad(const std::string &loadedUrl, const std::string &alarmUrl, bool bAutoCloseRunning)
{
    // With no alarm URL nothing matches, so even an empty loaded URL is ignored.
    if (alarmUrl.empty() || loadedUrl != alarmUrl)
        return CtcPageLoadStep::Ignore;
    // Filling first and closing after would flash a stale announcement.
    return bAutoCloseRunning ? CtcPageLoadStep::Fill : CtcPageLoadStep::Close;
}
