/*
 * Checks how service addresses follow a host and port, which host names are accepted, and when a
 * host stored in the registry replaces the default. The registry test runs in steps on one store,
 * each load seeing the value written just before it.
 */
#include "Registry.h"
#include "ServiceSettings.h"
#include "VersionServerSettings.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(VersionServerSettings, AddressesFollowTheServer)
{
    // With port 80 the login log address leaves the port out while the getUserMyInfo one spells
    // out :80, so whole strings are compared.
    CServerAddresses a;
    EXPECT_EQ(a.Host(), kDefaultVersionServerHost);
    EXPECT_EQ(a.Port(), 80);
    EXPECT_EQ(a.UrlLoginLog(), "http://update.hvnuribell.co.kr/rUvoDer/loginLog/loginLog.jsp");
    EXPECT_EQ(a.UrlGetUserMyInfo(), "http://update.hvnuribell.co.kr:80/skylineweb/UserDataServer/getUserMyInfo.jsp");
    // The same object is asked again, so an address kept from the first server would fail here.
    a.SetServer("127.0.0.1", 4321);
    EXPECT_EQ(a.UrlLoginLog(), "http://127.0.0.1:4321/rUvoDer/loginLog/loginLog.jsp");
    EXPECT_EQ(a.UrlSetUserMyInfo(), "http://127.0.0.1:4321/skylineweb/UserDataServer/setUserMyInfo.jsp");
    EXPECT_EQ(a.UrlEmoticon(), "http://127.0.0.1:4321/emoticon/emoticon1_1.html");
    EXPECT_EQ(a.UrlHelpMain(), "http://127.0.0.1:4321/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Main/index.jsp");
    EXPECT_EQ(a.UrlHelpLogin(),
              "http://127.0.0.1:4321/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Login/index.html");
}

TEST(VersionServerSettings, HostNames)
{
    struct Case {
        const char *host;
        bool ok;
    };
    const Case cases[] = {{"a", true},    {"127.0.0.1", true}, {"ver-1.example.com", true},
                          {"", false},    {".a", false},       {"a-", false},
                          {"a b", false}, {"a/b", false},      {"a:b", false},
                          {"a@b", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsWellFormedHostName(c.host), c.ok) << c.host;
}

TEST(VersionServerSettings, RegistryMayNameAnotherHost)
{
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto home = std::filesystem::temp_directory_path() / ("ver_host_" + std::to_string(::getpid()));
    CDailyLog log(home.string() + "/", "HalvickLog");
    {
        // This scope ends the registry's life before its directory is removed.
        CRegistry registry(home.string());
        EXPECT_EQ(LoadVersionServerHost(registry, log), kDefaultVersionServerHost);
        ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath,
                                       kVersionServerHostValueName, "ver.test.example"));
        EXPECT_EQ(LoadVersionServerHost(registry, log), "ver.test.example");
        // This overwrites the good name with one holding a space and a slash; the load must answer
        // the default, not the name it read before.
        ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath,
                                       kVersionServerHostValueName, "bad host/"));
        EXPECT_EQ(LoadVersionServerHost(registry, log), kDefaultVersionServerHost);
    }
    std::filesystem::remove_all(home);
}

} // namespace
