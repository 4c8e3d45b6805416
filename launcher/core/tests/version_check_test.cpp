// The version check's request and reply, without transport.
#include "VersionCheck.h"
#include "json_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Feeds fixed text to the functions that build the check's address and body, the patch request and
// the labels, and compares the results exactly. Replies take two steps: ParseVersionReply turns
// text into a VersionReply, and VersionCheckTexts::Apply merges one reply after another into the
// texts that are kept. A progMeta is JSON inside a JSON string, so it is read separately and under
// a stricter rule on comments than the reply around it. Only the machine id test touches the disk.
TEST(VersionCheck, RequestAsDesigned)
{
    LauncherCommandLine cmd = ParseLauncherCommandLine("[VerSrvIpPort=127.0.0.1:8123][IsVerTest=1][IsMetaTest=2]");
    EXPECT_EQ(MakeVersionCheckUrl(cmd.verSrv), "http://127.0.0.1:8123/rUvoDer/version/checkVersion.jsp");
    // Port 80 is the default for http and is left out of the address, while 8123 above is written.
    EXPECT_EQ(MakeVersionCheckUrl({"h.example", 80}), "http://h.example/rUvoDer/version/checkVersion.jsp");
    // The command line gives no IsNotiTest, so that field is 0. The text before the version is 32
    // characters long, which is the offset the quote check below expects.
    EXPECT_EQ(MakeVersionCheckBody("100000001", cmd),
              "{\"progId\": \"Halvick\", \"cliVer\": \"100000001\", \"isVerTest\": 1, \"isNotiTest\": 0, "
              "\"isMetaTest\": 2, \"startNotiReq\": 1}");
    // A quote cannot break out of the body.
    EXPECT_EQ(MakeVersionCheckBody("1\"2", cmd).find("\"1\\\"2\""), 32u);
}

TEST(VersionCheck, PatchRequestIsEncoded)
{
    // The characters & and = and the space in the user id become %26, %3D and %20, so an id cannot
    // add a parameter of its own.
    EXPECT_EQ(MakePatchRequestUrl("http://h/p", "200000001", 0, "ab12", "user&x=1 y"),
              "http://h/p?progId=Halvick&srvVer=200000001&isVerTest=0&macAddr=ab12&userId=user%26x%3D1%20y");
    // An address that already has a query is continued with & instead of a second question mark,
    // and empty ids still send their parameter names.
    EXPECT_EQ(MakePatchRequestUrl("http://h/p?a=1", "v", 1, "", ""),
              "http://h/p?a=1&progId=Halvick&srvVer=v&isVerTest=1&macAddr=&userId=");
    // Encoding goes byte by byte over UTF-8, so one Hangul syllable gives three escapes.
    EXPECT_EQ(UrlEncode("한"), "%ED%95%9C");
}

TEST(VersionCheck, ParsesReplies)
{
    struct Case {
        const char *text;
        int flag;
        size_t notices;
        bool banner;
        std::string bannerUrl;
        int bannerHeight;
        std::string patchUrl;
    };
    // A checkResult counts only as a number: the string "1" gives kUpdateFlagNone, as does a reply
    // that is valid JSON but an array. An address that is refused is emptied without undoing the
    // rest: the file: patch address leaves the flag at kUpdateFlagDue, and the banner address with
    // brackets leaves the banner given with height 5. Notices are taken from noti_1 up to notiCnt,
    // with gaps skipped, so a count of 3 without noti_2 gives two. A quoted count gives none, and
    // an id with a bracket or an entry that is no object is dropped.
    const Case cases[] = {
        {"", kUpdateFlagUnreadable, 0, false, "", 0, ""},
        {"{not json", kUpdateFlagUnreadable, 0, false, "", 0, ""},
        {"[1,2]", kUpdateFlagNone, 0, false, "", 0, ""},
        {"{\"checkResult\": 0}", kUpdateFlagNone, 0, false, "", 0, ""},
        {"// comment\n{\"checkResult\": 1, \"updateReq_url\": \"http://h/p\"}", kUpdateFlagDue, 0, false, "", 0,
         "http://h/p"},
        {"{\"checkResult\": \"1\"}", kUpdateFlagNone, 0, false, "", 0, ""},
        {"{\"checkResult\": 1, \"updateReq_url\": \"file:///etc/passwd\"}", kUpdateFlagDue, 0, false, "", 0, ""},
        {"{\"checkResult\": 0, \"progMeta\": \"{\\\"banner\\\": {\\\"url\\\": \\\"http://b.example/ad\\\", "
         "\\\"height\\\": 70}}\"}",
         kUpdateFlagNone, 0, true, "http://b.example/ad", 70, ""},
        // A comment inside progMeta makes it ignored.
        {"{\"progMeta\": \"/*c*/{\\\"banner\\\": {\\\"url\\\": \\\"http://b.example/ad\\\"}}\"}", kUpdateFlagNone, 0,
         false, "", 0, ""},
        {"{\"progMeta\": \"{\\\"banner\\\": {\\\"url\\\": \\\"http://b/[x]\\\", \\\"height\\\": 5}}\"}",
         kUpdateFlagNone, 0, true, "", 5, ""},
        {"{\"startNoti\": {\"notiCnt\": 3, \"noti_1\": {\"id\": \"a\"}, \"noti_3\": {\"id\": \"c\"}}}", kUpdateFlagNone,
         2, false, "", 0, ""},
        {"{\"startNoti\": {\"notiCnt\": \"3\", \"noti_1\": {\"id\": \"a\"}}}", kUpdateFlagNone, 0, false, "", 0, ""},
        {"{\"startNoti\": {\"notiCnt\": 2, \"noti_1\": {\"id\": \"a]\"}, \"noti_2\": 5}}", kUpdateFlagNone, 0, false,
         "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const VersionReply r = ParseVersionReply(c.text);
        EXPECT_EQ(r.UpdateFlag(), c.flag);
        EXPECT_EQ(r.notices.size(), c.notices);
        EXPECT_EQ(r.bBannerGiven, c.banner);
        EXPECT_EQ(r.strBannerUrl, c.bannerUrl);
        EXPECT_EQ(r.nBannerHeight, c.bannerHeight);
        EXPECT_EQ(r.strPatchUrl, c.patchUrl);
    }
    // Text hidden behind a NUL makes the reply unreadable, not a shorter reply.
    const char hidden[] = "{\"checkResult\": 0}\0{\"checkResult\": 1}";
    // The explicit length carries the inner NUL and the text behind it, where a plain C string
    // would end at the first reply. The 1 taken off is the array's own closing NUL.
    EXPECT_EQ(ParseVersionReply(std::string_view(hidden, sizeof hidden - 1)).UpdateFlag(), kUpdateFlagUnreadable);
    // With noti_2 absent, noti_3 moves up to index 1, so an index in notices is not the number in
    // the reply.
    const VersionReply r = ParseVersionReply(
        "{\"startNoti\": {\"notiCnt\": 3, \"noti_1\": {\"id\": \"a\", \"resetSeq\": 2, \"url\": \"http://a\", "
        "\"width\": 3, \"height\": 4, \"caption\": \"c\"}, \"noti_3\": {\"id\": \"c\"}}}");
    ASSERT_EQ(r.notices.size(), 2u);
    EXPECT_EQ(r.notices[0], (NoticeItem{"a", 2, "http://a", 3, 4, "c"}));
    EXPECT_EQ(r.notices[1].id, "c");
}

// One comment before, inside or after the value drops the whole progMeta, not just the part behind
// it, and leaves the reply itself readable.
TEST(VersionCheck, AProgMetaWithACommentAnywhereIsIgnored)
{
    struct Case {
        std::string meta; // the progMeta text, before it is put into the reply
        std::string url;  // "" for a progMeta that is ignored
    };
    // The second row catches a plain search for comment marks: its slashes all stand inside
    // strings, and the escaped quotes in note must not be taken for the end of that string.
    const Case cases[] = {
        {R"({"banner": {"url": "http://b.example/ad", "height": 70}})", "http://b.example/ad"},
        // A slash inside a string, after an escaped quote too, is no comment.
        {R"({"banner": {"url": "http://b.example/a//d", "height": 70}, "note": "say \"/*hi*/\" // x"})",
         "http://b.example/a//d"},
        {"// c\n{\"banner\": {\"url\": \"http://b.example/ad\", \"height\": 70}}", ""},
        {R"(/*c*/{"banner": {"url": "http://b.example/ad", "height": 70}})", ""},
        {R"({"banner": {"url": "http://b.example/ad" /*c*/, "height": 70}})", ""},
        {"{\"banner\": {\"url\": \"http://b.example/ad\", \"height\": 70 // c\n}}", ""},
        {R"({"banner": {"url": "http://b.example/ad", "height": 70}, /*c*/ "x": 1})", ""},
        {R"({"banner": {"url": "http://b.example/ad", "height": 70}} // c)", ""},
        {R"({"banner": {"url": "http://b.example/ad", "height": 70}}/*c*/)", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meta);
        // Comments in the reply itself stay accepted.
        const VersionReply r =
            ParseVersionReply("/* reply */ {\"checkResult\": 0, \"progMeta\": \"" + JsonEscape(c.meta) + "\"} // end");
        // This is about the outer reply, so it holds for the rows with an ignored progMeta too.
        ASSERT_TRUE(r.bParsed);
        const bool used = !c.url.empty();
        EXPECT_EQ(r.bBannerGiven, used);
        EXPECT_EQ(r.strBannerUrl, c.url);
        // Every row carries height 70, so 0 shows that nothing was taken from an ignored progMeta.
        EXPECT_EQ(r.nBannerHeight, used ? 70 : 0);
    }
}

// One VersionCheckTexts takes three replies in turn, so each step starts from what the earlier
// ones left.
TEST(VersionCheck, TextsOfSeveralChecks)
{
    VersionCheckTexts texts;
    texts.Apply(ParseVersionReply("{\"checkResult\": 1, \"startNoti\": {\"notiCnt\": 1, \"noti_1\": {\"id\": \"a\"}}}"),
                33);
    EXPECT_EQ(texts.strSmsReply, "N");
    // The reply has no banner, so the height passed to Apply stands.
    EXPECT_EQ(texts.nAdvertisementH, 33);
    ASSERT_EQ(texts.notices.size(), 1u);
    // A restart's reply with its own notices replaces, never repeats them.
    texts.Apply(ParseVersionReply("{\"startNoti\": {\"notiCnt\": 1, \"noti_1\": {\"id\": \"a\"}}}"), 33);
    EXPECT_EQ(texts.notices.size(), 1u);
    // One without notices keeps them; an unreadable one still sets the flag.
    texts.Apply(ParseVersionReply("{oops"), 33);
    EXPECT_EQ(texts.notices.size(), 1u);
    EXPECT_EQ(texts.strSmsReply, "N");
}

TEST(VersionCheck, MachineIdAndLabels)
{
    const auto file = std::filesystem::temp_directory_path() / ("mid_" + std::to_string(::getpid()));
    struct Case {
        const char *content;
        const char *expected;
    };
    // An id is exactly 32 hex digits, and a newline after it is dropped. The second row has 31
    // digits, and the third has 32 characters but ends in g.
    const Case cases[] = {{"0123456789abcdef0123456789abcdef\n", "0123456789abcdef0123456789abcdef"},
                          {"0123456789abcdef0123456789abcde\n", ""},
                          {"0123456789abcdef0123456789abcdeg\n", ""},
                          {"", ""}};
    for (const Case &c : cases) {
        // The unnamed stream closes at the end of this statement, so the content is written before
        // the read below, and opening it again empties the file of the case before.
        std::ofstream(file) << c.content;
        EXPECT_EQ(ReadMachineId(file), c.expected);
    }
    std::filesystem::remove(file);
    EXPECT_EQ(ReadMachineId("/nonexistent/machine-id"), "");
    // Nine digits are split into groups of three; the four-digit version below gets a label
    // without a number.
    EXPECT_EQ(FormatServerVersionLabel("200001002"), "버전 200.001.002");
    EXPECT_EQ(FormatServerVersionLabel("2000"), "업데이트");
    EXPECT_EQ(FormatThousands(0), "0");
    // From 999 to 1234 is where the first comma appears, and 1234567 needs two.
    EXPECT_EQ(FormatThousands(999), "999");
    EXPECT_EQ(FormatThousands(1234), "1,234");
    EXPECT_EQ(FormatThousands(1234567), "1,234,567");
}

} // namespace
