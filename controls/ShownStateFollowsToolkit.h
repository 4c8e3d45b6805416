// A window the program hides before the display has reported it mapped
// stays hidden for the program as well. The toolkit takes the display's
// late report of the mapping for a showing and marks the window shown again
// while it stays off the screen; the next Show() then finds nothing to do,
// and the window can no longer be brought back. Holds for every top-level
// window of the process.
#pragma once

// Starts the rule for the process; call before the first window shows.
// Calling it again does nothing.
void KeepShownStatesWithTheToolkit();
