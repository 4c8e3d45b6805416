// The check of the registered operator control's version at start-up. An old
// control is registered again (the stand-in writes its registration; nothing
// is ever elevated) and the program asks the launcher to start it anew.
#pragma once

#include <string>
#include <string_view>

struct ControlVersionVerdict {
    // The module text names a version whose control can tell its own version.
    bool bAskVersion = false;
    // The module text names an old control that must be registered again.
    bool bOldControl = false;
};

// Plain substring tests of the control's module text against the designed
// version lists.
ControlVersionVerdict CheckControlModuleText(std::string_view moduleText);

enum class ControlVersionAction {
    Accept,
    // Register again, ask the launcher to restart the program, close.
    ReregisterAndRestart,
    // Register again but go on: the program was already restarted for this
    // once, so a second restart would only loop.
    ReregisterOnly,
};

ControlVersionAction DecideControlVersionAction(const ControlVersionVerdict &verdict, bool bRestartRequested);

