// The click-to-call announcement's fixed look per window type: its size and
// how long it stays before it closes itself (native 340 x 200 for 8 s; page
// window 338 x 198 for 10 s). Other types show no announcement.
#pragma once

#include <optional>
#include <string>

inline constexpr int kCtcAutoCloseTimerId = 3;

struct CtcAnnounceLook {
    int width;
    int height;
    int autoCloseMs;
};

std::optional<CtcAnnounceLook> CtcAnnounceLookOf(int nCidType);

// The page window's page, under our page scheme.
inline constexpr int kCtcAnnouncePageId = 702;
std::string CtcAnnouncePagePath();

// What the page window does once a page has finished loading.
enum class CtcPageLoadStep {
    Ignore, // not the announcement page (a page left behind)
    Close,  // its time ran out before the page came: it must not show late
    Fill,   // fill the page, then show the window
};
CtcPageLoadStep DecideCtcPageLoad(const std::string &loadedUrl, const std::string &alarmUrl, bool bAutoCloseRunning);
