// The launcher's own tokens and the main program's command line built from them.
#include "LauncherCommandLine.h"
#include "MainProgramCommandLine.h"

#include <gtest/gtest.h>

namespace {

// Each row gives a command line and the complete set of values expected from it, so a token that
// disturbs another setting shows up as well.
TEST(LauncherCommandLine, ReadsTokens)
{
    struct Case {
        const char *line;
        bool log;
        int banner;
        std::string host;
        int port;
        int verTest;
        int startNoti;
        bool autoRun;
        bool restart;
        size_t refused;
    };
    // The rows pin the edges: keys and the "Y" are case-sensitive, a token without its closing
    // bracket is ignored, and "7x" reads as 7. An empty number keeps the default. A malformed
    // server address, or a port above 65535, keeps the default server and counts as refused,
    // whereas an unknown key does not.
    const Case cases[] = {
        {"", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 0},
        {"[LogEnable=Y][ADVERTISEMENT_HEIGHT=55]", true, 55, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 0},
        {"[LogEnable=y]", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 0},
        {"[LogEnable=1]", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 0},
        {"[VerSrvIpPort=127.0.0.1:8123]", false, 0, "127.0.0.1", 8123, 0, 1, false, false, 0},
        {"[VerSrvIpPort=ver.example.com]", false, 0, "ver.example.com", 80, 0, 1, false, false, 0},
        {"[VerSrvIpPort=evil.com/x?y]", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 1},
        {"[VerSrvIpPort=host:99999]", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 1},
        {"[IsVerTest=]", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 0},
        {"[IsVerTest=3", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 0},
        {"[IsVerTest=7x][StartNotiReq=0]", false, 0, "update.hvnuribell.co.kr", 80, 7, 0, false, false, 0},
        {"[AutoRun=Y] [MAIN_RESTART_REQ]", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, true, true, 0},
        {"[isvertest=5]", false, 0, "update.hvnuribell.co.kr", 80, 0, 1, false, false, 0},
    };
    for (const Case &c : cases) {
        // Adds the command line to a failure message, as the expectations below look the same for
        // each row.
        SCOPED_TRACE(c.line);
        const LauncherCommandLine cmd = ParseLauncherCommandLine(c.line);
        EXPECT_EQ(cmd.bLogEnable, c.log);
        EXPECT_EQ(cmd.nAdvertisementHeight, c.banner);
        EXPECT_EQ(cmd.verSrv.host, c.host);
        EXPECT_EQ(cmd.verSrv.port, c.port);
        EXPECT_EQ(cmd.nIsVerTest, c.verTest);
        EXPECT_EQ(cmd.nStartNotiReq, c.startNoti);
        EXPECT_EQ(cmd.bAutoRun, c.autoRun);
        EXPECT_EQ(cmd.bMainRestartRequested, c.restart);
        EXPECT_EQ(cmd.refusedKeys.size(), c.refused);
    }
}

// Port 80 is left out of the formatted address, being the default for http. The second half checks
// that tokens given as separate arguments end up in one result.
TEST(LauncherCommandLine, ServerAddressAndArgs)
{
    EXPECT_EQ(FormatServerAddress({"h", 80}), "h");
    EXPECT_EQ(FormatServerAddress({"h", 8080}), "h:8080");
    const LauncherCommandLine cmd = ParseLauncherArgs({"[VerSrvIpPort=127.0.0.1:9]", "[IsNotiTest=2]"});
    EXPECT_EQ(cmd.verSrv.port, 9);
    EXPECT_EQ(cmd.nIsNotiTest, 2);
}

// UseSettingHost runs after parsing and must yield to an address from the command line, whose host
// and port both stay.
TEST(LauncherCommandLine, TheSettingsHostServesUnlessTheCommandLineNamesAServer)
{
    LauncherCommandLine plain = ParseLauncherArgs({"[LogEnable=Y]"});
    plain.UseSettingHost("ver.test.example");
    EXPECT_EQ(FormatServerAddress(plain.verSrv), "ver.test.example");

    LauncherCommandLine named = ParseLauncherArgs({"[VerSrvIpPort=127.0.0.1:9]"});
    named.UseSettingHost("ver.test.example");
    EXPECT_EQ(FormatServerAddress(named.verSrv), "127.0.0.1:9");

    // A refused token leaves the setting's host in charge.
    LauncherCommandLine refused = ParseLauncherArgs({"[VerSrvIpPort=a b:9]"});
    refused.UseSettingHost("ver.test.example");
    EXPECT_EQ(FormatServerAddress(refused.verSrv), "ver.test.example");
}

using Args = std::vector<std::string>;

// The comparison covers the whole argument list, so order matters as much as content: the check
// token first, the texts from the version check next, the passed-on tokens after them.
TEST(MainProgramCommandLine, BuildsTokensInOrder)
{
    // With default texts the empty ones produce no token, but the banner height is written even
    // when it is 0. The last argument, true, adds the closing [NO_VER_SRV].
    VersionCheckTexts skipped; // no version check ran
    EXPECT_EQ(BuildMainProgramCommandLine("TOKEN", skipped, {"[LogEnable=Y]"}, true).args,
              (Args{"[VerChk=TOKEN]", "[AdvertisementH=0]", "[LogEnable=Y]", "[NO_VER_SRV]"}));

    VersionCheckTexts texts;
    texts.strSmsReply = "N";
    texts.strAdvertisementUrl = "http://b.example/ad";
    texts.nAdvertisementH = 60;
    // The first caption, "c", must not turn up in the expected popups.
    texts.notices = {{"n1", 3, "http://n/1", 300, 200, "c"}, {"n2", 0, "http://n/2", 10, 20, ""}};
    EXPECT_EQ(BuildMainProgramCommandLine("T", texts, {"[TellaneSim=127.0.0.1:5]"}, false).args,
              (Args{"[VerChk=T]",
                    "[Popups=<{NotiId=n1}{Seq=3}{Url=http://n/1}{Width=300}{Height=200}>"
                    "<{NotiId=n2}{Seq=0}{Url=http://n/2}{Width=10}{Height=20}>]",
                    "[SmsReply=N]", "[AdvertisementUrl=http://b.example/ad]", "[AdvertisementH=60]",
                    "[TellaneSim=127.0.0.1:5]"}));
}

// Sets the texts directly, without ParseVersionReply, to show that BuildMainProgramCommandLine
// does its own checking.
TEST(MainProgramCommandLine, ReplyTextNeverAddsTokens)
{
    VersionCheckTexts texts;
    texts.strAdvertisementUrl = "http://x/][VerSrvIpPort=evil:1";
    texts.notices = {
        {"a]b", 0, "http://n", 1, 1, ""}, {"ok", 0, "http://n/}{Url=x", 1, 1, ""}, {"good", 1, "http://g", 2, 2, ""}};
    const MainProgramCommandLine out = BuildMainProgramCommandLine("T", texts, {}, false);
    // The address with brackets loses its whole token, and of the notices only "good" is left; the
    // other two fail on the id and on the url.
    EXPECT_EQ(out.args, (Args{"[VerChk=T]", "[Popups=<{NotiId=good}{Seq=1}{Url=http://g}{Width=2}{Height=2}>]",
                              "[AdvertisementH=0]"}));
    // One address and two notices.
    EXPECT_EQ(out.refused.size(), 3u);
}

TEST(MainProgramCommandLine, SafeValues)
{
    struct Case {
        const char *value;
        bool token;
        bool notice;
    };
    // Brackets and line breaks are refused for both uses. '>' and '{' pass in a plain token but
    // not in a notice field, because they delimit the entries inside [Popups=...]. An empty value
    // is accepted by both.
    const Case cases[] = {
        {"http://a/b?c=d", true, true}, {"a[b", false, false},  {"a]b", false, false}, {"a>b", true, false},
        {"a{b", true, false},           {"a\nb", false, false}, {"", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsSafeTokenValue(c.value), c.token);
        EXPECT_EQ(IsSafeNoticeField(c.value), c.notice);
    }
}

} // namespace
