// The click-to-call announcement's fixed look per window type: its size and
// how long it stays before it closes itself (native 340 x 200 for 8 s; page
// window 338 x 198 for 10 s). Other types show no announcement.
#pragma once

#include <optional>

inline constexpr int kCtcAutoCloseTimerId = 3;

struct CtcAnnounceLook {
    int width;
    int height;
    int autoCloseMs;
};

std::optional<CtcAnnounceLook> CtcAnnounceLookOf(int nCidType);
