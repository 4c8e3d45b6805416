/*
 * Checks by a table of cases that the toolkit's settings go to a memory store only when every sign
 * of a bus or a chosen store is absent.
 */
#include "toolkit_settings_store.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolkitSettingsStore, KeptInMemoryOnlyWhereNoBusCanTakeThemAndNoStoreWasChosen)
{
    struct Case {
        const char *what;
        SessionBusSigns signs;
        bool memory;
    };
    // The signs stand in the order chosen store, bus address, bus in the run-time folder; each is
    // also tried alone.
    const Case cases[] = {
        {"a bare display: no bus at all", {"", "", false}, true},
        {"a bus named in the environment", {"", "unix:path=/run/user/1000/bus", false}, false},
        {"the session's bus in the run-time folder", {"", "", true}, false},
        {"a store the user chose", {"keyfile", "", false}, false},
        {"a store chosen beside a bus", {"dconf", "unix:path=/x", true}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolkitSettingsNeedMemoryStore(c.signs), c.memory) << c.what;
}

} // namespace
