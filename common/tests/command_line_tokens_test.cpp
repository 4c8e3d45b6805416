/*
 * Checks how the program's command line, a run of "[key=value]" tokens and bare "[FLAG]" tokens,
 * is read. The first tests take the building blocks one at a time: finding a token, reading a
 * number, a host with its port. The later ones run ParseCommandLine over whole lines and check
 * defaults, limits and refused values, and the rest cover web addresses, joining the arguments and
 * the form of the line meant for the log.
 */
#include "CommandLineTokens.h"

#include <gtest/gtest.h>

namespace {

// A value runs from the "=" to the next "]", so it may hold blanks, braces and further "=" signs.
// Keys match whole and in their exact case. An empty value and one that is never closed both count
// as no token.
TEST(CommandLineTokens, FirstOccurrenceWithItsClosingBracket)
{
    struct Case {
        const char *line;
        const char *key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"[VerChk=abc]", "VerChk", "abc"},
        {"x [VerChk=first] [VerChk=second]", "VerChk", "first"},
        {"[VerChk=]", "VerChk", std::nullopt},
        {"[VerChk=open", "VerChk", std::nullopt},
        {"[verchk=abc]", "VerChk", std::nullopt},
        {"[VerChkX=abc]", "VerChk", std::nullopt},
        {"", "VerChk", std::nullopt},
        {"[Popups=<{NotiId=1}{Seq=2}>][SmsReply=N]", "Popups", "<{NotiId=1}{Seq=2}>"},
        {"[A=1 2 3]", "A", "1 2 3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindCommandLineToken(c.line, c.key), c.expected) << c.line;
}

// Reading skips leading blanks, takes a sign and stops at the first character that is no digit, so
// "  7x" gives 7 and "abc" gives 0. Numbers beyond the range of int end at its limits instead of
// wrapping round.
TEST(CommandLineTokens, IntegersReadAsTheProgramAlwaysDid)
{
    struct Case {
        const char *text;
        int expected;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, and its
    // negation would have a wider type.
    const Case cases[] = {{"42", 42},
                          {"-5", -5},
                          {"  7x", 7},
                          {"abc", 0},
                          {"", 0},
                          {"+3", 3},
                          {"99999999999", 2147483647},
                          {"-99999999999", -2147483647 - 1}};
    for (const Case &c : cases)
        EXPECT_EQ(ReadTokenInt(c.text), c.expected) << c.text;
}

TEST(CommandLineTokens, HostAndPort)
{
    struct Case {
        const char *value;
        std::optional<HostPort> expected;
    };
    // The port has to be all digits and lie between 1 and 65535, both ends included. The host must
    // not be empty, start with "-", or hold a blank, a slash or a second colon.
    const Case cases[] = {
        {"127.0.0.1:8080", HostPort{"127.0.0.1", 8080}},
        {"ver.example.com:80", HostPort{"ver.example.com", 80}},
        {"h:1", HostPort{"h", 1}},
        {"h:65535", HostPort{"h", 65535}},
        {":8080", std::nullopt},
        {"hostonly", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:80x", std::nullopt},
        {"host:-80", std::nullopt},
        {"host:123456", std::nullopt},
        {"ho st:80", std::nullopt},
        {"host/evil:80", std::nullopt},
        {"-host:80", std::nullopt},
        {"a:b:80", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseHostPort(c.value), c.expected) << c.value;
}

// Each row gives a whole line and the full set of expected results, so a token that disturbs
// another one's default shows up too.
TEST(CommandLineTokens, TokenTable)
{
    struct Case {
        const char *line;
        int advertisementH;
        bool smsReply;
        bool logEnabled;
        std::optional<HostPort> server;
        bool noVerSrv;
    };
    // The height is held between 0 and 100, so 250 gives 100 and -5 gives 0. The two switches lean
    // opposite ways: SmsReply is on when absent or empty and off for anything but "Y", while
    // LogEnable is on only for exactly "Y". The first of two equal keys counts, so "N" followed by
    // "Y" stays off.
    const Case cases[] = {
        {"", 0, true, false, std::nullopt, false},
        {"[AdvertisementH=250]", 100, true, false, std::nullopt, false},
        {"[AdvertisementH=-5]", 0, true, false, std::nullopt, false},
        {"[AdvertisementH=60]", 60, true, false, std::nullopt, false},
        {"[AdvertisementH=abc]", 0, true, false, std::nullopt, false},
        {"[AdvertisementH=30][AdvertisementH=90]", 30, true, false, std::nullopt, false},
        {"[SmsReply=]", 0, true, false, std::nullopt, false},
        {"[SmsReply=Y]", 0, true, false, std::nullopt, false},
        {"[SmsReply=N]", 0, false, false, std::nullopt, false},
        {"[SmsReply=y]", 0, false, false, std::nullopt, false},
        {"[LogEnable=Y]", 0, true, true, std::nullopt, false},
        {"[LogEnable=y]", 0, true, false, std::nullopt, false},
        {"[LogEnable=YES]", 0, true, false, std::nullopt, false},
        {"[LogEnable=N][LogEnable=Y]", 0, true, false, std::nullopt, false},
        {"[VerSrvIpPort=10.0.0.1:8080]", 0, true, false, HostPort{"10.0.0.1", 8080}, false},
        {"[VerSrvIpPort=nocolon]", 0, true, false, std::nullopt, false},
        {"[VerSrvIpPort=:80]", 0, true, false, std::nullopt, false},
        {"[VerSrvIpPort=a:1][VerSrvIpPort=b:2]", 0, true, false, HostPort{"a", 1}, false},
        {"[NO_VER_SRV]", 0, true, false, std::nullopt, true},
        {"x[NO_VER_SRV]y [LogEnable=Y]", 0, true, true, std::nullopt, true},
    };
    for (const Case &c : cases) {
        const CommandLineTokens t = ParseCommandLine(c.line);
        EXPECT_EQ(t.nAdvertisementH, c.advertisementH) << c.line;
        EXPECT_EQ(t.SmsReplyPermitted(), c.smsReply) << c.line;
        EXPECT_EQ(t.LogEnabled(), c.logEnabled) << c.line;
        EXPECT_EQ(t.verSrvIpPort, c.server) << c.line;
        EXPECT_EQ(t.bNoVersionServer, c.noVerSrv) << c.line;
    }
}

// A refused value leaves its field empty, as if the token were absent, and its key is noted; the
// tokens after it are still read.
TEST(CommandLineTokens, RefusedValuesAreNamedAndIgnored)
{
    const CommandLineTokens t = ParseCommandLine(
        "[VerSrvIpPort=bad][TellaneSim=x:99999][AdvertisementUrl=javascript:alert(1)][IsNotiTest=1][LoginNotiReq=0]");
    EXPECT_FALSE(t.verSrvIpPort);
    EXPECT_FALSE(t.tellaneSim);
    EXPECT_FALSE(t.strAdvertisementUrl);
    // The keys are not listed in the order of the line: VerSrvIpPort comes first there but second
    // here, so the comparison depends on the parser's own order.
    EXPECT_EQ(t.refusedKeys, (std::vector<std::string>{"AdvertisementUrl", "VerSrvIpPort", "TellaneSim"}));
    EXPECT_EQ(t.nIsNotiTest, 1);
    EXPECT_EQ(t.nLoginNotiReq, 0);
}

TEST(CommandLineTokens, EveryToken)
{
    const CommandLineTokens t =
        ParseCommandLine("[VerChk=6F1C2A9E-3B47-4D85-9E0A-7C5B1D2E8F34] [Popups=<{NotiId=7}>] "
                         "[AdvertisementUrl=http://ad.example.com/a.jsp] [TellaneSim=127.0.0.1:4000] "
                         "[Unknown=1] [MAIN_RESTART_REQ] [UDBF_LOG]");
    EXPECT_EQ(t.strVerChk, "6F1C2A9E-3B47-4D85-9E0A-7C5B1D2E8F34");
    EXPECT_EQ(t.strPopups, "<{NotiId=7}>");
    EXPECT_EQ(t.strAdvertisementUrl, "http://ad.example.com/a.jsp");
    EXPECT_EQ(t.tellaneSim, (HostPort{"127.0.0.1", 4000}));
    EXPECT_FALSE(t.nIsNotiTest);
    EXPECT_TRUE(t.bMainRestartRequested);
    EXPECT_TRUE(t.bKeepUserDataFiles);
    // The flag counts only in its bare form; with a value attached it is not recognised.
    EXPECT_FALSE(ParseCommandLine("[LogEnable=Y] [UDBF_LOG=1]").bKeepUserDataFiles);
    // The line also holds a key the parser does not know; it is passed over and not listed as
    // refused.
    EXPECT_TRUE(t.refusedKeys.empty());
}

TEST(CommandLineTokens, WebAddresses)
{
    struct Case {
        const char *url;
        bool ok;
    };
    // Only http and https with something after the "//" are accepted, and a blank, a double quote
    // or an angle bracket anywhere refuses the address.
    const Case cases[] = {{"http://a.b/c?d=1", true}, {"https://a.b", true},         {"ftp://a.b", false},
                          {"http://", false},         {"http://a b", false},         {"http://a\"b", false},
                          {"javascript:x", false},    {"http://a.b/<script>", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsAcceptableWebAddress(c.url), c.ok) << c.url;
}

// One blank goes between arguments and none at the ends.
TEST(CommandLineTokens, JoinsArguments)
{
    EXPECT_EQ(JoinCommandLine({}), "");
    EXPECT_EQ(JoinCommandLine({"[A=1]", "[B=2]"}), "[A=1] [B=2]");
}

} // namespace

namespace {

TEST(CommandLineTokens, TheLogSeesOnlyTheLauncherTokensLength)
{
    struct Case {
        const char *line;
        const char *expected;
    };
    // Unlike the token search, the masking covers every VerChk and also one that is never closed:
    // "open" becomes "(len=4)", and the missing bracket is not added. "6F1C2A9E-3B47" counts 8 + 1
    // + 4 = 13 characters. Other tokens pass through unchanged.
    const Case cases[] = {
        {"[VerChk=6F1C2A9E-3B47][LogEnable=Y]", "[VerChk=(len=13)][LogEnable=Y]"},
        {"[VerChk=a][VerChk=bcd]", "[VerChk=(len=1)][VerChk=(len=3)]"},
        {"[VerChk=open", "[VerChk=(len=4)"},
        {"[VerChk=][LogEnable=Y]", "[VerChk=(len=0)][LogEnable=Y]"},
        {"[LogEnable=Y]", "[LogEnable=Y]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLineForLog(c.line), c.expected) << c.line;
}

} // namespace
