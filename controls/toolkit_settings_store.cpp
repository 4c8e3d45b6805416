/*
 * Looks for signs of a session bus in the environment and, where there are none, points GSettings
 * at its memory backend. The decision takes only the collected signs, so it can be made without
 * touching the environment.
 */
#include "toolkit_settings_store.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

std::string_view EnvOrEmpty(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

bool IsSocket(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

bool ToolkitSettingsNeedMemoryStore(const SessionBusSigns &signs)
{
    return signs.settingsBackend.empty() && signs.busAddress.empty() && !signs.runtimeBusSocket;
}

bool KeepToolkitSettingsInMemoryWithoutBus()
{
    const std::string_view runtime = EnvOrEmpty("XDG_RUNTIME_DIR");
    // The signs are views into the environment's own strings, so they are judged before setenv
    // changes it.
    const SessionBusSigns signs{EnvOrEmpty("GSETTINGS_BACKEND"), EnvOrEmpty("DBUS_SESSION_BUS_ADDRESS"),
                                !runtime.empty() && IsSocket(std::string(runtime) + "/bus")};
    return ToolkitSettingsNeedMemoryStore(signs) && ::setenv("GSETTINGS_BACKEND", "memory", 0) == 0;
}
