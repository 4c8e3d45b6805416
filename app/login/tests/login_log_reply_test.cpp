// The login-log reply: read in full or not at all.
#include "LoginLogReply.h"

#include <gtest/gtest.h>

namespace {

// Notices sit under numbered names, "noti_1" up to "noti_" plus the count in notiCnt. The text
// ends on the outer closing brace with no white space after it. The truncation test depends on
// that, since cutting only trailing blanks would leave a good reply.
const char kTwo[] = R"({"notiCnt": 2,
  "noti_1": {"id": "A1", "caption": "점검 안내", "resetSeq": 3, "url": "http://ver.example.com/n/1.html", "width": 300, "height": 400},
  "noti_2": {"id": "B7", "caption": "", "resetSeq": 1, "url": "http://ver.example.com/n/2.html", "width": 500, "height": 200}})";

// The whole vector is compared, so the order, the count and every field are pinned together. The
// second notice has an empty caption and must still be kept.
TEST(LoginLogReply, ReadsEveryAnnouncedNotice)
{
    const auto reply = ParseLoginLogReply(kTwo);
    ASSERT_TRUE(reply.has_value());
    const std::vector<LoginNotice> expected{
        {"A1", "점검 안내", 3, "http://ver.example.com/n/1.html", 300, 400},
        {"B7", "", 1, "http://ver.example.com/n/2.html", 500, 200},
    };
    EXPECT_EQ(reply->notices, expected);
}

TEST(LoginLogReply, AcceptedAndRefusedReplies)
{
    struct Case {
        std::string text;
        int notices; // -1: refused
    };
    // This fragment has no outer braces, so a case can splice it in after any count. It leaves out
    // "caption", so the accepted cases also show that a notice is read without one.
    const std::string one = R"("noti_1": {"id": "A1", "resetSeq": 1, "url": "u", "width": 1, "height": 1})";
    // A count that is absent, zero or negative gives an empty list, while one of the wrong kind
    // refuses the reply. A count of 1.0 passes as the whole number 1, but 1.5 does not. The NUL
    // case passes its length because a plain literal would end at the NUL and leave a good reply:
    // 14 bytes of JSON, the NUL and 8 bytes of text make 23.
    const Case cases[] = {
        {"{}", 0},
        {R"({"notiCnt": 0})", 0},
        {R"({"notiCnt": -4})", 0},
        {R"({"result": "ok"})", 0},
        {"{\"notiCnt\": 1, " + one + "}", 1},
        {R"({"notiCnt": 1.0, )" + one + "}", 1},
        // announced but missing or not an object
        {R"({"notiCnt": 2, )" + one + "}", -1},
        {R"({"notiCnt": 1, "noti_1": "A1"})", -1},
        {R"({"notiCnt": 1, "noti_1": [1]})", -1},
        {R"({"notiCnt": 1})", -1},
        // not what the reply is
        {"", -1},
        {"null", -1},
        {"[]", -1},
        {"\"text\"", -1},
        {"<html>500</html>", -1},
        {R"({"notiCnt": "1", )" + one + "}", -1},
        {R"({"notiCnt": true})", -1},
        {R"({"notiCnt": 1.5})", -1},
        {R"({"notiCnt": 99999999999})", -1},
        {R"({"notiCnt": 65})", -1},
        {R"({"notiCnt": 0, "notiCnt": 1})", -1},
        {R"({"notiCnt": 0} trailing)", -1},
        {R"({"notiCnt": 0}{})", -1},
        {std::string("{\"notiCnt\": 0}\0trailing", 23), -1}, // text hidden behind a NUL
        {"{\"notiCnt\": 0, \"x\": \"\xff\xfe\"}", -1},         // not UTF-8
        {"{\"notiCnt\": 0, \"x\": \"\xc0\xaf\"}", -1},         // overlong
        {"{\"notiCnt\": 0, \"x\": \"\xed\xa0\x80\"}", -1},     // surrogate
        {"{\"notiCnt\": 0, \"x\": \"\xea\xb0\"}", -1},         // cut inside a character
        {std::string(5000, '[') + std::string(5000, ']'), -1}, // nesting bounded
    };
    for (const Case &c : cases) {
        // The cut at 80 bytes keeps the nesting case, 10000 brackets long, from flooding a failure
        // message.
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string error;
        const auto reply = ParseLoginLogReply(c.text, &error);
        // A refusal has to come with a reason, so an empty error text fails the case too.
        if (c.notices < 0) {
            EXPECT_FALSE(reply.has_value());
            EXPECT_FALSE(error.empty());
        } else {
            ASSERT_TRUE(reply.has_value()) << error;
            EXPECT_EQ(static_cast<int>(reply->notices.size()), c.notices);
        }
    }
}

TEST(LoginLogReply, EveryTruncationOfAGoodReplyIsRefused)
{
    const std::string whole = kTwo;
    // The cuts run from the empty text to the one that lacks only the last brace. The full length
    // is left out here because it must be accepted.
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::string cut = whole.substr(0, n);
        // A cut that ends on the closing brace of the whole object is the whole.
        EXPECT_FALSE(ParseLoginLogReply(cut).has_value()) << n;
    }
    // The uncut text has to pass, or the refusals above would prove nothing about truncation.
    EXPECT_TRUE(ParseLoginLogReply(whole).has_value());
}

TEST(LoginLogReply, OversizedReplyIsRefusedWhole)
{
    // Valid JSON, padded with white space past the bound.
    std::string big = std::string(kMaxLoginLogReplyBytes, ' ') + "{}";
    std::string error;
    EXPECT_FALSE(ParseLoginLogReply(big, &error).has_value());
    // The word "bytes" shows that the size was the reason for the refusal, not a syntax error.
    EXPECT_NE(error.find("bytes"), std::string::npos);
    // Just below the bound: still read (the old fixed buffer held 2048 bytes).
    std::string near = std::string(kMaxLoginLogReplyBytes - 2, ' ') + "{}";
    // The padding and the two braces add up to exactly kMaxLoginLogReplyBytes, so this pins the
    // bound itself as still accepted.
    EXPECT_TRUE(ParseLoginLogReply(near).has_value());
}

// A member of the wrong kind, or a number as large as 1e12, falls back to its default and the
// notice stays in the list. This is milder than a "noti_1" that is no object, which refuses the
// whole reply.
TEST(LoginLogReply, MembersOfAnotherKindReadAsEmpty)
{
    const auto reply = ParseLoginLogReply(
        R"({"notiCnt": 1, "noti_1": {"id": 5, "caption": null, "resetSeq": "3", "url": ["u"], "width": 1e12, "height": true}})");
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->notices.size(), 1u);
    EXPECT_EQ(reply->notices[0], LoginNotice{});
}

// Four notices go in and two come out. One holding a brace in its identifier or angle brackets in
// its address is left out whole, because those characters delimit the list text. The signs "?",
// "=" and "&" pass unchanged, and the caption is never written.
TEST(LoginLogReply, NoticeListText)
{
    const std::vector<LoginNotice> notices{
        {"A1", "c", 3, "http://h/1.html", 300, 400},
        {"B}2", "", 1, "http://h/2.html", 1, 1}, // cannot be carried
        {"C3", "", 0, "http://h/<3>.html", 1, 1},
        {"D4", "", 7, "http://h/4.html?x=1&y=2", 640, 480},
    };
    EXPECT_EQ(MakeNoticeListText(notices), "<{NotiId=A1}{Seq=3}{Url=http://h/1.html}{Width=300}{Height=400}>"
                                           "<{NotiId=D4}{Seq=7}{Url=http://h/4.html?x=1&y=2}{Width=640}{Height=480}>");
    EXPECT_EQ(MakeNoticeListText({}), "");
}

} // namespace
