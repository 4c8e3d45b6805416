// The toolkit's own tooltip windows, which it keeps among its top-level
// windows, out of wx's sight.
#pragma once

#include <functional>

// Calls visit with each of them (a toolkit widget); false when the toolkit
// cannot be asked.
bool ForEachToolkitTooltipWindow(const std::function<void(void *window)> &visit);

// Takes down the tooltip shown now, if any, without the toolkit's own way of
// doing so. GTK, taking a shown tooltip down, starts a half-second spell in
// which a tooltip elsewhere shows at once; at its end it forgets all it knew
// of tooltips, a tooltip it was about to show among it: a pointer that came
// back to the window just before then and rests there would see none until
// it moved again. Hidden this way, the toolkit takes its tooltip for one that
// went by itself: it starts no spell, and shows the tooltip again when it
// next may.
void TakeDownShownTooltip();
