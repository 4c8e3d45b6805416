// The patch public key: the built-in default or a well-formed registry value.
#include "LauncherSettings.h"
#include "Registry.h"
#include "ServiceSettings.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// Stores a different value through CRegistry for each case and checks what LoadPatchPublicKeyHex
// makes of it: 64 hex digits come back as stored, while an absent value, a short one and 64
// characters that are not hex all give the built-in default.
TEST(LauncherSettings, PatchPublicKey)
{
    std::string pattern = (fs::path(::testing::TempDir()) / "lset.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so from here on pattern holds the real folder name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    CDailyLog log(pattern + "/", "OstrandLog");
    const std::string other(64, 'a');
    struct Case {
        const char *stored; // nullptr: no value
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, std::string(kDefaultPatchPublicKeyHex)},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", other},
        {"short", std::string(kDefaultPatchPublicKeyHex)},
        {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", std::string(kDefaultPatchPublicKeyHex)},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // A config path of its own for each case keeps a stored value from reaching the next one.
        CRegistry registry(pattern + "/config" + std::to_string(n++));
        if (c.stored) {
            ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath,
                                           kPatchPublicKeyValueName, c.stored));
        }
        EXPECT_EQ(LoadPatchPublicKeyHex(registry, log), c.expected);
    }
    fs::remove_all(pattern);
}

} // namespace
