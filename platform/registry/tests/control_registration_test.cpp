/*
 * Checks how the control's folder is derived from the module path stored in the registry. Each
 * table row fills a fresh registry in its own temporary folder, calls the lookup and compares both
 * the result code and the folder, so no row sees another's values.
 */
#include "ControlRegistration.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr auto HKLM = RegistryRoot::HKEY_LOCAL_MACHINE;

TEST(ControlRegistration, FolderComesFromTheRegisteredModulePath)
{
    struct Case {
        const char *what;
        std::optional<std::string> main;   // default value of the main key; nullopt: no key
        std::optional<std::string> view32; // the same in the 32-bit view
        bool mainKeyWithoutDefault;        // the main key exists but holds only another value
        int result;
        std::string folder;
    };
    // The "no default value" row also fills the 32-bit view. It still expects
    // CONTROL_DIR_NO_VALUE, so the second view counts only when the main key is missing
    // altogether, not when it merely lacks a default value.
    const Case cases[] = {
        {"main key", "/opt/hv/Velmora/libVelmora.so", std::nullopt, false, CONTROL_DIR_OK, "/opt/hv/Velmora"},
        {"32-bit view", std::nullopt, "/srv/a b/Velmora/libVelmora.so", false, CONTROL_DIR_OK, "/srv/a b/Velmora"},
        {"main key wins", "/one/libVelmora.so", "/two/libVelmora.so", false, CONTROL_DIR_OK, "/one"},
        {"no key", std::nullopt, std::nullopt, false, CONTROL_DIR_NO_KEY, ""},
        {"no default value", std::nullopt, "/two/libVelmora.so", true, CONTROL_DIR_NO_VALUE, ""},
        {"another module", "/opt/hv/Velmora/libOther.so", std::nullopt, false, CONTROL_DIR_NOT_THE_CONTROL, ""},
        {"nothing before the name", "/libVelmora.so", std::nullopt, false, CONTROL_DIR_NOT_THE_CONTROL, ""},
    };
    for (const Case &c : cases) {
        std::string pattern = (fs::path(::testing::TempDir()) / "control_reg.XXXXXX").string();
        // mkdtemp writes the final name into pattern itself, which then serves as the config home.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        CRegistry registry(pattern);
        if (c.main) {
            ASSERT_TRUE(registry.SetString(HKLM, kControlClassKeyPath, "", *c.main));
        }
        if (c.mainKeyWithoutDefault) {
            ASSERT_TRUE(registry.SetString(HKLM, kControlClassKeyPath, "ThreadingModel", "Apartment"));
        }
        if (c.view32) {
            ASSERT_TRUE(registry.SetString(HKLM, kControlClassKeyPath32, "", *c.view32));
        }

        // A marker rather than an empty string, so that a failed lookup that cleared or changed
        // the folder would show.
        std::string folder = "untouched";
        EXPECT_EQ(GetHvOpenApiDirPath_fromRegistery(registry, folder), c.result) << c.what;
        EXPECT_EQ(folder, c.result == CONTROL_DIR_OK ? c.folder : "untouched") << c.what;
        fs::remove_all(pattern);
    }
}

} // namespace
