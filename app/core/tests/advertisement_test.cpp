/*
 * Checks the advertisement window's logic without a window: the address it opens, the action
 * behind each page request, the click token that a line subscription needs, and the pause between
 * fallbacks. Most tests walk a table of cases, and the failure text names the case.
 */
#include "Advertisement.h"
#include "cp949.h"

#include <gtest/gtest.h>

TEST(AdvertisementTest, AddressCarriesUserAndAreaCodeEncodedAndCut)
{
    struct Case {
        std::string url, user, line, expected;
    };
    const std::string base = "http://127.0.0.1:8080/ad/banner.htm";
    // The area part is the line number less its last four digits: ten digits leave six, nine leave
    // five. A number of eight digits or none leaves the value empty, but the parameter stays in
    // the address.
    const Case cases[] = {
        {base, "demo01", "0212345678", base + "?userId=demo01&phoneAreaNo=021234"},
        {base, "demo01", "021234567", base + "?userId=demo01&phoneAreaNo=02123"},
        {base, "demo01", "02123456", base + "?userId=demo01&phoneAreaNo="},
        {base, "demo01", "", base + "?userId=demo01&phoneAreaNo="},
        // A value cannot add a parameter of its own.
        {base, "a&phoneAreaNo=9#x", "", base + "?userId=a%26phoneAreaNo%3D9%23x&phoneAreaNo="},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdvertisementAddress(c.url, c.user, c.line), c.expected) << c.user << " " << c.line;

    // 199 bytes counted in code page 949, where a syllable takes two.
    const std::string longUrl = "http://h/" + std::string(180, 'a') + "가";
    // The address takes 9 + 180 + 2 = 191 bytes and "?userId=" another 8, which makes 199. The
    // user and the second parameter no longer fit.
    const std::string cut = AdvertisementAddress(longUrl, "u", "");
    EXPECT_EQ(cut, "http://h/" + std::string(180, 'a') + "가?userId=");
    // Here 9 + 188 = 197 bytes leave room for one syllable, so the second one is cut.
    EXPECT_EQ(Cp949ByteLength(AdvertisementAddress("http://h/" + std::string(188, 'a') + "가나", "u", "")), 199u);
    EXPECT_EQ(AdvertisementAddress("http://h/" + std::string(188, 'a') + "가나", "u", ""),
              "http://h/" + std::string(188, 'a') + "가");
    // With 198 bytes used, a syllable would end at 200. It is dropped whole instead of being
    // split, and the address stays at 198 bytes.
    EXPECT_EQ(AdvertisementAddress("http://h/" + std::string(189, 'a') + "가나", "u", ""),
              "http://h/" + std::string(189, 'a'));
}

TEST(AdvertisementTest, PageRequestsBecomeTheirActions)
{
    using K = AdvertisementAction::Kind;
    struct Case {
        BridgeRequest request;
        K kind;
        std::string number;
        int tab;
    };
    // An empty number dials the default service number, while a given one is dialled as it stands.
    // Of the tab texts shown, "3" is taken; "4", "2 " with its trailing space and a missing value
    // fall back to tab 1.
    const Case cases[] = {
        {{"Button_Call_ServiceCenter", {{"textParameter1", ""}}}, K::DialServiceCenter, "15880000", 1},
        {{"Button_Call_ServiceCenter", {{"textParameter1", "0215771234"}}}, K::DialServiceCenter, "0215771234", 1},
        {{"Button_UserDataBackup_Opt", {{"initTabScreen", "3"}}}, K::Options, "", 3},
        {{"Button_UserDataBackup_Opt", {{"initTabScreen", "4"}}}, K::Options, "", 1},
        {{"Button_UserDataBackup_Opt", {{"initTabScreen", "2 "}}}, K::Options, "", 1},
        {{"Button_UserDataBackup_Opt", {}}, K::Options, "", 1},
        {{"Button_Recording_Join", {}}, K::LineJoin, "", 1},
        {{"ButtonOK", {}}, K::CloseOk, "", 1},
        {{"ButtonCancel", {}}, K::CloseCancel, "", 1},
        {{"Button_Other", {}}, K::None, "", 1},
    };
    for (const Case &c : cases) {
        const AdvertisementAction a = AdvertisementActionOf(c.request);
        EXPECT_EQ(a.kind, c.kind) << c.request.id;
        EXPECT_EQ(a.number, c.number) << c.request.id;
        EXPECT_EQ(a.nTab, c.tab) << c.request.id;
    }
    // The three menu texts are passed on unchanged, the empty one included.
    const AdvertisementAction help =
        AdvertisementActionOf({"Button_Show_Help", {{"menu1", "01.Cid"}, {"menu2", "x"}, {"menu3", ""}}});
    EXPECT_EQ(help.kind, K::Help);
    EXPECT_EQ(help.menu1 + "|" + help.menu2 + "|" + help.menu3, "01.Cid|x|");
}

TEST(AdvertisementTest, LineSubscriptionOnlyFromTheUsersClick)
{
    const std::string token = NewBridgeClickToken();
    ASSERT_EQ(token.size(), 32u);
    // Two calls must differ, or one window's token would also open another's request.
    EXPECT_NE(token, NewBridgeClickToken());
    struct Case {
        std::string message;
        bool taken;
    };
    // The subscription passes with the window's own token. A missing click, an empty one, another
    // text of the same length and a number in place of a string are all refused.
    const Case cases[] = {
        {R"({"id":"Button_Recording_Join","values":{},"click":")" + token + "\"}", true},
        {R"({"id":"Button_Recording_Join","values":{}})", false},
        {R"({"id":"Button_Recording_Join","values":{},"click":""})", false},
        {R"({"id":"Button_Recording_Join","values":{},"click":"0123456789abcdef0123456789abcdef"})", false},
        {R"({"id":"Button_Recording_Join","values":{},"click":1})", false},
        // Other requests need no click of the user's.
        {R"({"id":"Button_Call_ServiceCenter","values":{"textParameter1":"02-1588"}})", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseBridgeMessage(c.message, WebOrigin::ConfiguredHost, AdvertisementEvents(), token).has_value(),
                  c.taken)
            << c.message;
    // A window that gave its page no token takes no such request at all.
    EXPECT_FALSE(ParseBridgeMessage(R"({"id":"Button_Recording_Join","values":{},"click":""})",
                                    WebOrigin::ConfiguredHost, AdvertisementEvents())
                     .has_value());
}

TEST(AdvertisementTest, FallbackAtMostOnceInThreeSeconds)
{
    // One clock serves all the steps, so their order matters: each answer depends on the failures
    // before it.
    AdvertisementFallbackClock clock;
    struct Step {
        int64_t now;
        bool fallBack;
    };
    // The first failure only starts the clock.
    const Step steps[] = {{100, false}, {101, false}, {102, false}, {103, true}, {104, false}, {105, false},
                          {106, true},  {200, true}};
    // The fallback at 103 comes three seconds after the start at 100 and starts the count again,
    // so 106 is the next one. The refused failures at 104 and 105 do not move the clock; otherwise
    // 106 would be refused too.
    for (const Step &s : steps)
        EXPECT_EQ(clock.ShouldFallBack(s.now), s.fallBack) << s.now;
}
