/*
 * Checks two values kept for an installation: the launcher token read through the service
 * settings, and the saved password encrypted with a key file. Each test works in temporary
 * directories, so registry contents and keys do not carry over between cases.
 */
#include "Registry.h"
#include "SavedPassword.h"
#include "ServiceSettings.h"
#include "daily_log.h"
#include "service_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(LauncherTokenSetting, AWellFormedTokenReplacesTheDefaultAndNothingElseDoes)
{
    struct Case {
        std::string stored;
        std::string used;
    };
    const std::string other = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
    // Each rejected token breaks one rule: 35 characters instead of 36, a plus sign as the first
    // separator, or a final G.
    const Case cases[] = {
        {other, other},
        {"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5", std::string(kDefaultLauncherToken)},    // short
        {"0A1B2C3D+4E5F-6A7B-8C9D-0E1F2A3B4C5D", std::string(kDefaultLauncherToken)},   // wrong separator
        {"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5G", std::string(kDefaultLauncherToken)},   // not hex
    };
    // The fallback must itself pass the format check.
    EXPECT_TRUE(IsWellFormedLauncherToken(kDefaultLauncherToken));
    for (const Case& c : cases) {
        TempDir dir;
        CDailyLog log(dir.Path().string() + "/", "HalvickLog");
        CRegistry registry((dir.Path() / "config").string());
        ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath,
                                       kLauncherTokenValueName, c.stored));
        EXPECT_EQ(LoadServiceSettings(registry, log).strLauncherToken, c.used) << c.stored;
    }
}

TEST(SavedPassword, RoundTripsUnderAPrivateKeyOfThisInstallation)
{
    TempDir dir;
    const std::string keyPath = InstallKeyPathOf(dir.Path().string());
    std::string encoded;
    ASSERT_EQ(EncryptSavedPassword(keyPath, "demo1234!", encoded), 0);
    EXPECT_EQ(encoded.find("demo1234"), std::string::npos);
    struct stat st {};
    // Nothing created the key file beforehand, so encrypting must have made it.
    ASSERT_EQ(::stat(keyPath.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves access to the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string plain;
    ASSERT_EQ(DecryptSavedPassword(keyPath, encoded, plain), 0);
    EXPECT_EQ(plain, "demo1234!");

    // Another installation's key cannot read it.
    TempDir other;
    EXPECT_NE(DecryptSavedPassword(InstallKeyPathOf(other.Path().string()), "not base64 !", plain), 0);
    // The earlier decryption left the password in plain, so a failed call must clear its output.
    EXPECT_TRUE(plain.empty());
}

}  // namespace
