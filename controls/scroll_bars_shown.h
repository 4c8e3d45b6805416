// The scroll bars of the program's windows stay in sight. GTK draws them by
// default over the content, only while the mouse is over them: a page
// whose content runs below its window (the kind-guide settings, a list of
// forwarding numbers) then gives no sign that there is more. The programs
// turn that off for their whole run, the web views included (the engine
// reads the same switch).
#pragma once

// Sets GTK's switch for this process; call before the toolkit starts. False
// when the environment refused it.
bool KeepScrollBarsInSight();
