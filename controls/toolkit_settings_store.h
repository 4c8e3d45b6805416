// Where the toolkit keeps the settings its file windows change (the folder
// shown, the sort, the window's size). GTK writes them through the desktop's
// settings service, which it reaches over the session's message bus (D-Bus).
// A session without a bus (a bare X server, which the programs support)
// cannot take them: every file window then puts some thirty warnings of the
// settings service on the terminal and saves nothing. There the programs
// keep those settings in memory for the run instead, which saves as little
// and says nothing. A session with a bus, or a store the user chose
// (GSETTINGS_BACKEND), is left as it is.
#pragma once

#include <string_view>

struct SessionBusSigns {
    std::string_view settingsBackend; // GSETTINGS_BACKEND, empty when unset
    std::string_view busAddress;      // DBUS_SESSION_BUS_ADDRESS, empty when unset
    bool runtimeBusSocket = false;    // $XDG_RUNTIME_DIR/bus is a socket
};

// True when the settings must be kept in memory: no store chosen and no bus.
bool ToolkitSettingsNeedMemoryStore(const SessionBusSigns &signs);

// Reads the signs from this process's environment and, where no bus can
// take the settings, sets GSETTINGS_BACKEND=memory. Call before the toolkit
// starts and before any other thread. True when it set it.
bool KeepToolkitSettingsInMemoryWithoutBus();
