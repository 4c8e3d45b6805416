// Where the mini mode bar sits and how it slides: its remembered place
// brought back onto the screen, the horizontal drag, and the watch and slide
// steps of the unpinned bar that hides above the top edge of the screen.
#pragma once

#include <optional>

inline constexpr int kMiniBarWidth = 654;
inline constexpr int kMiniBarHeight = 37;
inline constexpr int kMiniBarSlideStep = 2;

struct MiniBarPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MiniBarPoint &) const = default;
};

struct MiniBarScreens {
    int nVirtualWidth = 0;
    int nPrimaryWidth = 0;
    int nMonitors = 1;
};

// The remembered left and top (nullopt when not stored) brought back onto
// the screens; a first use centres the bar at the top of the primary screen.
MiniBarPoint RestoreMiniBarPos(std::optional<int> left, std::optional<int> top, const MiniBarScreens &screens);

// The left edge after a horizontal drag by dx, or nullopt when the bar
// would leave the virtual screen (its left edge must stay above 0).
std::optional<int> DragMiniBarLeft(int nLeft, int dx, int nVirtualWidth);

struct MiniBarRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The once-a-second watch of the unpinned bar.
class MiniBarWatch {
public:
    struct Result {
        bool bStartSlide = false;
        // The bar is below the top edge: it moves to top 0 first.
        bool bMoveToTop = false;
    };
    Result Tick(const MiniBarRect &bar, int px, int py, bool bMiniMode);
    void Reset() { m_nCounter = 0; }

private:
    int m_nCounter = 0;
};

// One 10 ms step of the slide.
struct MiniBarSlideStep {
    bool bStop = false;
    bool bHide = false;
    bool bShow = false;
    // The new top when the bar moves this step.
    std::optional<int> newTop;
};
MiniBarSlideStep SlideMiniBar(int nTop, int nHeight, int py, bool bHidden);
