/*
 * Checks reading the client version from a registry kept in a temporary folder. Each test gets a
 * folder of its own from the fixture, which removes it afterwards. The single test builds the
 * registry up step by step, so its checks depend on their order.
 */
#include "ClientVersion.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

class ClientVersionTest : public ::testing::Test {
protected:
    ClientVersionTest()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (fs::path(::testing::TempDir()) / "client_version.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
    }
    ~ClientVersionTest() override
    {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(ClientVersionTest, NineCharactersOrAReason)
{
    CRegistry registry(m_dir.string());
    std::string out = "unchanged";
    // The empty registry gives -1 and must be asked before the first SetString; once InstallPath
    // is there without a Version, the answer is -2.
    EXPECT_EQ(GetClientVersion_fromRegistry(registry, &out), -1);
    ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, "Software\\Halvick\\Install", "InstallPath", "/x"));
    EXPECT_EQ(GetClientVersion_fromRegistry(registry, &out), -2);
    struct Case {
        const char *value;
        int ret;
        const char *out;
    };
    const Case cases[] = {
        {"100000001", 0, "100000001"},
        {"10000001", -3, "unchanged"},   // 8 characters
        {"1000000010", -3, "unchanged"}, // 10 characters
        {"", -3, "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(
            registry.SetString(RegistryRoot::HKEY_CURRENT_USER, "SOFTWARE\\Halvick\\Install", "Version", c.value));
        // Reset for each row, because the accepted first row fills it and the refused rows have to
        // prove that a failure leaves the caller's string alone.
        out = "unchanged";
        EXPECT_EQ(GetClientVersion_fromRegistry(registry, &out), c.ret);
        EXPECT_EQ(out, c.out);
    }
}

} // namespace
