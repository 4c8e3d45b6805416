/*
 * Checks how the bracketed command line arguments and the given default host turn into start
 * values, and that the arguments are kept both as a list and as one line.
 */
#include "StartValues.h"

#include <gtest/gtest.h>

namespace {

TEST(StartValues, CommandLineOverridesTheSettings)
{
    struct Case {
        std::vector<std::string> args;
        std::string host;
        int port;
        HostPort sim;
        int isNotiTest;
        int loginNotiReq;
    };
    const Case cases[] = {
        {{}, "ver.example", 80, {"127.0.0.1", 80}, 0, 1},
        {{"[VerSrvIpPort=127.0.0.1:4321]"}, "127.0.0.1", 4321, {"127.0.0.1", 4321}, 0, 1},
        {{"[VerSrvIpPort=127.0.0.1:4321]", "[TellaneSim=localhost:5000]"},
         "127.0.0.1",
         4321,
         {"localhost", 5000},
         0,
         1},
        {{"[VerSrvIpPort=broken]", "[IsNotiTest=1]", "[LoginNotiReq=0]"}, "ver.example", 80, {"127.0.0.1", 80}, 1, 0},
    };
    for (const Case &c : cases) {
        const HalvickStartValues v = MakeStartValues("/opt/hv/", c.args, "ver.example", "1.0.0.0");
        EXPECT_EQ(v.servers.Host(), c.host);
        EXPECT_EQ(v.servers.Port(), c.port);
        EXPECT_EQ(v.tellaneSim, c.sim);
        EXPECT_EQ(v.nIsNotiTest, c.isNotiTest);
        EXPECT_EQ(v.nLoginNotiReq, c.loginNotiReq);
    }
}

TEST(StartValues, KeepsTheArgumentsForARestart)
{
    const HalvickStartValues v = MakeStartValues("/opt/hv/", {"[A=1]", "[B=2]"}, "h", "1.2.3.4");
    EXPECT_EQ(v.strCmdLine, "[A=1] [B=2]");
    EXPECT_EQ(v.args.size(), 2u);
    EXPECT_EQ(v.strFileVersion, "1.2.3.4");
}

} // namespace
