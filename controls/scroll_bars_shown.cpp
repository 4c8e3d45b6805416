#include "scroll_bars_shown.h"

#include <cstdlib>

namespace {

constexpr char kOverlaySwitch[] = "GTK_OVERLAY_SCROLLING";

} // namespace

bool KeepScrollBarsInSight()
{
    // Whatever the session set: the windows are laid out for bars beside
    // their content.
    return ::setenv(kOverlaySwitch, "0", 1) == 0;
}
